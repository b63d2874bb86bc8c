#include "core/routes/stand_in_screen.h"

#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

StandInScreen::StandInScreen(state::Container &, const QString &title, const QString &argument, QWidget *parent)
    : QWidget(parent), m_title(title), m_argument(argument) {
    // Pages are opaque: the page below must not show through.
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    auto *titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("title"));
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setAlignment(Qt::AlignCenter);
    QFont font = titleLabel->font();
    // The theme sizes fonts in pixels, so the point size may be unset.
    if (font.pixelSize() > 0)
        font.setPixelSize(qRound(font.pixelSize() * 1.6));
    else
        font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    titleLabel->setFont(font);
    layout->addWidget(titleLabel);
    if (!argument.isEmpty()) {
        auto *argumentLabel = new QLabel(argument, this);
        argumentLabel->setObjectName(QStringLiteral("argument"));
        argumentLabel->setTextFormat(Qt::PlainText);
        argumentLabel->setAlignment(Qt::AlignCenter);
        argumentLabel->setWordWrap(true);
        layout->addWidget(argumentLabel);
    }
    layout->addStretch();
}

QString StandInScreen::describe(const std::optional<QList<qint64>> &ids) {
    if (!ids) return QStringLiteral("-");
    QStringList parts;
    for (qint64 id : *ids)
        parts << QString::number(id);
    return QStringLiteral("[") + parts.join(QStringLiteral(", ")) + QStringLiteral("]");
}

QString StandInScreen::describe(const std::optional<qint64> &id) {
    return id ? QString::number(*id) : QStringLiteral("-");
}

QString StandInScreen::describe(const std::optional<QString> &text) {
    return text.value_or(QStringLiteral("-"));
}
