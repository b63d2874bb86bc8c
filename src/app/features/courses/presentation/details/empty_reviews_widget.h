#pragma once

#include <QWidget>

class QLabel;

// "No reviews yet." centred in light grey, in the current language.
class EmptyReviewsWidget final : public QWidget {
    Q_OBJECT

public:
    explicit EmptyReviewsWidget(QWidget *parent = nullptr);

    QString text() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QLabel *m_label;
};
