/*
 * Builds the app's share sheet: a white panel with rounded top corners holding the bold title, the
 * shared text and a row of Copy and Email buttons. The labels come from sheetTexts() for the given
 * language. Copy hands the text to ClipboardUtil and, in its callback, relabels the button and
 * emits copied(). Email opens the mailto: URL that emailLink() builds from the content's subject
 * and text.
 */
#include "core/widgets/share_sheet.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#include "core/utils/clipboard_util.h"
#include "core/widgets/app_text.h"

namespace {
struct SheetTexts {
    QString copy;
    QString copied;
    QString email;
};

SheetTexts sheetTexts(const QString &languageCode) {
    // Only the exact code "ar" gets the Arabic labels; every other code gets the English ones.
    if (languageCode == QStringLiteral("ar"))
        return {QStringLiteral("نسخ"), QStringLiteral("تم النسخ"), QStringLiteral("إرسال بالبريد")};
    return {QStringLiteral("Copy"), QStringLiteral("Copied"), QStringLiteral("Email")};
}
} // namespace

ShareSheet::ShareSheet(CourseShareContent content, const QString &languageCode, QWidget *parent)
    : QWidget(parent), m_content(std::move(content)) {
    setObjectName(QStringLiteral("ShareSheet"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#ShareSheet { background: white; border-top-left-radius: 16px;"
                                 " border-top-right-radius: 16px; }"));
    const SheetTexts texts = sheetTexts(languageCode);

    auto *title = new QLabel(m_content.title, this);
    // Plain text, so a title holding markup characters is shown as written, not rendered.
    title->setTextFormat(Qt::PlainText);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    alignToLayoutSide(title);

    auto *text = new QLabel(m_content.text, this);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    alignToLayoutSide(text);

    m_copy = new QPushButton(texts.copy, this);
    m_email = new QPushButton(texts.email, this);
    // The "Copied" label is captured by value here. The button changes and copied() fires only
    // from the callback handed to ClipboardUtil, and nothing in this class sets the label back.
    connect(m_copy, &QPushButton::clicked, this, [this, done = texts.copied] {
        ClipboardUtil::copyToClipboard(m_content.text, [this, done] {
            m_copy->setText(done);
            emit copied();
        });
    });
    connect(m_email, &QPushButton::clicked, this, [this] { QDesktopServices::openUrl(emailLink()); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_copy);
    buttons->addWidget(m_email);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 24);
    layout->setSpacing(12);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addLayout(buttons);
}

QUrl ShareSheet::emailLink() const {
    QUrlQuery query;
    // Each value is percent-encoded before it is added, so an & or = in the subject or text stays
    // inside its own query item.
    query.addQueryItem(QStringLiteral("subject"), QString::fromUtf8(QUrl::toPercentEncoding(m_content.subject)));
    query.addQueryItem(QStringLiteral("body"), QString::fromUtf8(QUrl::toPercentEncoding(m_content.text)));
    QUrl url(QStringLiteral("mailto:"));
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}
