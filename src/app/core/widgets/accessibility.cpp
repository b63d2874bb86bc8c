#include "core/widgets/accessibility.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QStringList>
#include <QVariant>

#include "core/widgets/tap_area.h"
#include "generated/l10n/app_localizations.h"

namespace {

constexpr char kRoleProperty[] = "norvelantaAccessibleRole";
// Found by name: a class of one file has no meta-object of its own.
constexpr char kToolTipTextName[] = "norvelantaToolTipText";

QString withoutMnemonic(QString text) {
    text.remove(QLatin1Char('&'));
    return text.simplified();
}

// The visible labels' texts inside `widget`, in the order they were built.
QString contentText(const QWidget *widget) {
    QStringList parts;
    for (const QLabel *label : widget->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(widget) || label->text().trimmed().isEmpty()) continue;
        if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            continue;
        parts << label->text().simplified();
    }
    return parts.join(QStringLiteral(", "));
}

class ButtonAccessible final : public QAccessibleWidget {
public:
    explicit ButtonAccessible(QAbstractButton *button) : QAccessibleWidget(button, QAccessible::Button) {}

    QAccessible::Role role() const override {
        const QVariant set = widget()->property(kRoleProperty);
        if (set.isValid()) return QAccessible::Role(set.toInt());
        if (const auto *area = qobject_cast<const TapArea *>(button()); area != nullptr && !area->tappable())
            return QAccessible::Grouping;
        if (button()->isCheckable()) return button()->autoExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
        return QAccessible::Button;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return Accessibility::buttonName(button());
        if (t == QAccessible::Description) {
            const QString description = widget()->accessibleDescription();
            if (!description.isEmpty()) return description;
            const QString tip = widget()->toolTip();
            return tip == Accessibility::buttonName(button()) ? QString() : tip;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (button()->isCheckable()) {
            state.checkable = true;
            state.checked = button()->isChecked();
        }
        if (role() == QAccessible::PageTab) {
            state.selectable = true;
            const QVariant selected = button()->property("selected");
            state.selected = selected.isValid() ? selected.toBool() : button()->isChecked();
        }
        if (button()->isDown()) state.pressed = true;
        return state;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (button()->isEnabled() && role() != QAccessible::Grouping)
            names.prepend(button()->isCheckable() ? toggleAction() : pressAction());
        return names;
    }

    void doAction(const QString &action) override {
        if (!button()->isEnabled()) return;
        if (action == pressAction() || action == toggleAction())
            button()->click();
        else
            QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }
};

// A widget given a role: a dialog or an alert is named by its first line
// where it has no name of its own.
class RoleAccessible final : public QAccessibleWidget {
public:
    RoleAccessible(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text t) const override {
        QString text = QAccessibleWidget::text(t);
        const QAccessible::Role own = role();
        if (t != QAccessible::Name || !text.isEmpty() ||
            (own != QAccessible::Dialog && own != QAccessible::AlertMessage && own != QAccessible::Pane))
            return text;
        for (const QLabel *label : widget()->findChildren<QLabel *>())
            if (label->isVisibleTo(widget()) && !label->text().trimmed().isEmpty()) return label->text().simplified();
        return text;
    }
};

class AlertOnShow final : public QObject {
public:
    explicit AlertOnShow(QWidget *widget) : QObject(widget) { widget->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show) Accessibility::alert(static_cast<QWidget *>(watched));
        return false;
    }
};

class ToolTipText final : public QObject {
public:
    ToolTipText(QWidget *widget, Accessibility::Text text) : QObject(widget), m_widget(widget), m_text(std::move(text)) {
        setObjectName(QString::fromLatin1(kToolTipTextName));
        widget->installEventFilter(this);
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            connect(button, &QAbstractButton::toggled, this, &ToolTipText::apply);
        apply();
    }

    void apply() {
        const AppLocalizations *texts = nullptr;
        try {
            texts = &AppLocalizations::of(m_widget->locale());
        } catch (const LocalizationsNotLoadedError &) {
            texts = &AppLocalizations::of(QStringLiteral("en"));
        }
        m_widget->setToolTip(m_text(*texts));
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::LocaleChange || event->type() == QEvent::LayoutDirectionChange) apply();
        return false;
    }

private:
    QWidget *m_widget;
    Accessibility::Text m_text;
};

QAccessibleInterface *appInterface(const QString &, QObject *object) {
    if (object == nullptr || !object->isWidgetType()) return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) return new ButtonAccessible(button);
    const QVariant role = widget->property(kRoleProperty);
    if (role.isValid()) return new RoleAccessible(widget, QAccessible::Role(role.toInt()));
    // A page's scrolling area takes the focus a click gives it (its keys
    // scroll it): a pane named by its first line, not a nameless filler.
    if (qobject_cast<QScrollArea *>(widget) != nullptr) return new RoleAccessible(widget, QAccessible::Pane);
    return nullptr;
}

void installAppInterfaces() {
    QAccessible::installFactory(appInterface);
}

} // namespace

// At load, so that every widget of the app, in the app and in its tests,
// is read the same way.
Q_CONSTRUCTOR_FUNCTION(installAppInterfaces)

namespace Accessibility {

void install() {
    // Asked before the widgets' own factory, which the application installs
    // when it is made and which would read any plain widget as a client.
    QAccessible::removeFactory(appInterface);
    QAccessible::installFactory(appInterface);
}

void setRole(QWidget *widget, QAccessible::Role role) {
    install();
    widget->setProperty(kRoleProperty, int(role));
}

QString buttonName(const QAbstractButton *button) {
    QString name = button->accessibleName();
    if (name.isEmpty()) name = withoutMnemonic(button->text());
    if (name.isEmpty()) name = contentText(button);
    if (name.isEmpty()) name = button->toolTip();
    return name;
}

void setToolTip(QWidget *widget, Text text) {
    for (QObject *old : widget->findChildren<QObject *>(QString::fromLatin1(kToolTipTextName), Qt::FindDirectChildrenOnly))
        delete old;
    new ToolTipText(widget, std::move(text));
}

void refreshToolTip(QWidget *widget) {
    for (QObject *text : widget->findChildren<QObject *>(QString::fromLatin1(kToolTipTextName), Qt::FindDirectChildrenOnly))
        static_cast<ToolTipText *>(text)->apply();
}

void alert(QWidget *widget) {
    QAccessibleEvent event(widget, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

void announceWhenShown(QWidget *widget) {
    setRole(widget, QAccessible::AlertMessage);
    new AlertOnShow(widget);
}

} // namespace Accessibility
