#include "core/widgets/app_text.h"

QLabel *appText(const TextStyle &style, QWidget *parent, AppTextOptions options) {
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(options.wordWrap);
    if (options.alignment) label->setAlignment(options.alignment);
    label->setFont(style.font());
    const QColor colour = options.colour.isValid() ? options.colour : style.color;
    if (colour.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
        // Inside a button a label would draw with the button's text colour.
        label->setForegroundRole(QPalette::WindowText);
    }
    return label;
}
