#pragma once

#include <QWidget>

class QLabel;

// Shown in place of a browser, a PDF or a video whose module is not
// installed beside the application image: says so in the interface's
// language, centred.
class ModuleMissingView final : public QWidget {
    Q_OBJECT

public:
    explicit ModuleMissingView(QWidget *parent = nullptr);

    QLabel *message() const { return m_message; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QLabel *m_message;
};
