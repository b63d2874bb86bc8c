#include "core/widgets/app_text.h"

void styleAppText(QLabel *label, const TextStyle &style, AppTextOptions options) {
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
}

QLabel *appText(const TextStyle &style, QWidget *parent, AppTextOptions options) {
    auto *label = new QLabel(parent);
    styleAppText(label, style, options);
    return label;
}
