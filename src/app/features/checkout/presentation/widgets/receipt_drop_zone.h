#pragma once

#include <QAbstractButton>

// The receipt's drop zone: a dashed outline round a centred column of what
// it shows. A button: a click anywhere on it, or Enter or Space while it has
// the focus, picks a receipt. Named by what it does, described by the file
// chosen, read again when that changes.
class ReceiptDropZone final : public QAbstractButton {
    Q_OBJECT

public:
    explicit ReceiptDropZone(QWidget *parent = nullptr);

    // What assistive technology says of the file chosen (empty: none).
    void setChosen(const QString &description);

protected:
    void paintEvent(QPaintEvent *event) override;
};
