#pragma once

#include <functional>

#include <QLabel>

#include "core/widgets/app_text.h"

class AppLocalizations;

// A plain-text label whose text comes from the message catalogue and
// follows the widget's language when it changes.
class TranslatedLabel final : public QLabel {
    Q_OBJECT

public:
    using Text = std::function<QString(const AppLocalizations &)>;

    TranslatedLabel(const TextStyle &style, Text text, AppTextOptions options = {}, QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    Text m_text;
};
