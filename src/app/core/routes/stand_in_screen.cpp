/*
 * A placeholder page for a route: an app bar holding the title label and a back arrow, over a body
 * column that centres the route's argument between two equal stretches. The two public
 * constructors feed one private constructor. There, a catalogue title starts empty, and
 * retranslate fills it in on construction and again on every locale change. A fixed title is never
 * rewritten. Esc and the arrow take the same path: Esc clicks the arrow. The describe overloads
 * turn optional route values into the argument text.
 */
#include "core/routes/stand_in_screen.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "core/widgets/app_app_bar.h"
#include "generated/l10n/app_localizations.h"

// An empty title here is only a placeholder: the private constructor's retranslate call replaces
// it with the catalogue text.
StandInScreen::StandInScreen(state::Container &container, TitleOf title, const QString &argument, QWidget *parent)
    : StandInScreen(container, title, QString(), argument, parent) {}

// A null TitleOf marks the title as fixed, so retranslate leaves it as given.
StandInScreen::StandInScreen(state::Container &container, const QString &title, const QString &argument,
                             QWidget *parent)
    : StandInScreen(container, nullptr, title, argument, parent) {}

StandInScreen::StandInScreen(state::Container &container, TitleOf titleOf, const QString &title,
                             const QString &argument, QWidget *parent)
    : ScreenFrame(parent), m_titleOf(titleOf), m_title(new QLabel(title)), m_argument(argument) {
    m_title->setObjectName(QStringLiteral("title"));
    // Plain text, so a title or argument containing markup is shown literally.
    m_title->setTextFormat(Qt::PlainText);
    setAppBar(new AppAppBar(container, m_title, true));

    auto *body = new QWidget;
    QVBoxLayout *column = columnLayout(body);
    column->addStretch(1);
    // An empty argument adds no label, and only the two stretches remain in the column.
    if (!argument.isEmpty()) {
        auto *argumentLabel = new QLabel(argument, body);
        argumentLabel->setObjectName(QStringLiteral("argument"));
        argumentLabel->setTextFormat(Qt::PlainText);
        argumentLabel->setAlignment(Qt::AlignCenter);
        argumentLabel->setWordWrap(true);
        argumentLabel->setFont(AppTextStyle::workSans14pxRegular().font());
        column->addWidget(argumentLabel);
    }
    column->addStretch(1);
    setBody(body);
    // This call must come after m_title exists; for the catalogue form it sets the first text.
    retranslate();
}

QString StandInScreen::title() const {
    return m_title->text();
}

void StandInScreen::retranslate() {
    // The member pointer is called on the catalogue for this widget's locale, not the
    // application's current one.
    if (m_titleOf != nullptr) m_title->setText((AppLocalizations::of(locale()).*m_titleOf)());
}

void StandInScreen::changeEvent(QEvent *event) {
    ScreenFrame::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) retranslate();
}

void StandInScreen::keyPressEvent(QKeyEvent *event) {
    // Only a bare Esc goes back; with Shift or any other modifier the key falls through to
    // ScreenFrame.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        appBar()->backIcon()->click();
        return;
    }
    ScreenFrame::keyPressEvent(event);
}

void StandInScreen::showEvent(QShowEvent *event) {
    ScreenFrame::showEvent(event);
    // Keys reach the page on top, so that Esc works without a click first.
    if (!isAncestorOf(QApplication::focusWidget())) setFocus(Qt::OtherFocusReason);
}

QString StandInScreen::describe(const std::optional<QList<qint64>> &ids) {
    // Absent ids give "-". Ids {3, 7} give "[3, 7]", and an empty list gives "[]", which keeps
    // "none given" apart from "given but empty".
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
