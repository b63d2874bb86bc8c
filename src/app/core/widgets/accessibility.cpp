#include "core/widgets/accessibility.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QAccessibleWidget>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStringList>
#include <QToolButton>
#include <QVariant>

#include "core/widgets/elided_text.h"
#include "core/widgets/tap_area.h"
#include "generated/l10n/app_localizations.h"

namespace {

constexpr char kRoleProperty[] = "norvelantaAccessibleRole";
constexpr char kValueTextProperty[] = "norvelantaAccessibleValue";
constexpr char kOneControlProperty[] = "norvelantaOneControl";
constexpr char kCheckedProperty[] = "norvelantaChecked";
// Found by name: a class of one file has no meta-object of its own.
constexpr char kToolTipTextName[] = "norvelantaToolTipText";
constexpr char kNameTextName[] = "norvelantaNameText";
constexpr char kPressName[] = "norvelantaPress";

QString withoutMnemonic(QString text) {
    text.remove(QLatin1Char('&'));
    return text.simplified();
}

// The visible texts inside `widget` (labels and elided lines), in the
// order they were built.
QString contentText(const QWidget *widget) {
    QStringList parts;
    for (const QWidget *child : widget->findChildren<QWidget *>()) {
        if (!child->isVisibleTo(widget)) continue;
        QString text;
        if (const auto *label = qobject_cast<const QLabel *>(child)) {
            if (label->textFormat() == Qt::RichText ||
                (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
                continue;
            text = label->text();
        } else if (const auto *elided = qobject_cast<const ElidedText *>(child)) {
            text = elided->text();
        }
        if (!text.trimmed().isEmpty()) parts << text.simplified();
    }
    // Arabic joins with its own comma.
    const bool arabic = widget->locale().language() == QLocale::Arabic;
    return parts.join(arabic ? QStringLiteral("\u060C ") : QStringLiteral(", "));
}

// The text of the label whose buddy `widget` is: the label beside a field,
// a check box or a text names it.
QString buddyText(const QWidget *widget) {
    for (const QLabel *label : widget->window()->findChildren<QLabel *>())
        if (label->buddy() == widget) return withoutMnemonic(label->text());
    return {};
}

// What a widget read as one control does when pressed.
class PressAction final : public QObject {
public:
    PressAction(QWidget *widget, std::function<void()> press) : QObject(widget), press(std::move(press)) {
        setObjectName(QString::fromLatin1(kPressName));
    }
    std::function<void()> press;
};

PressAction *pressActionOf(const QWidget *widget) {
    return static_cast<PressAction *>(
        widget->findChild<QObject *>(QString::fromLatin1(kPressName), Qt::FindDirectChildrenOnly));
}

bool readsAsOne(const QWidget *widget) {
    return widget->property(kOneControlProperty).toBool();
}

// The name of the screen (or sheet) `widget` lies in: its nearest pane or
// dialog with a name.
QString enclosingName(const QWidget *widget) {
    for (const QWidget *up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
        const QVariant role = up->property(kRoleProperty);
        if (!role.isValid()) continue;
        const auto own = QAccessible::Role(role.toInt());
        if (own != QAccessible::Pane && own != QAccessible::Dialog) continue;
        if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(const_cast<QWidget *>(up)))
            if (const QString name = iface->text(QAccessible::Name); !name.isEmpty()) return name;
    }
    return {};
}

const AppLocalizations &textsFor(const QWidget *widget) {
    try {
        return AppLocalizations::of(widget->locale());
    } catch (const LocalizationsNotLoadedError &) {
        return AppLocalizations::of(QStringLiteral("en"));
    }
}

// The clear button QLineEdit adds to a field that asks for one.
bool isFieldClearButton(const QAbstractButton *button) {
    const auto *field = qobject_cast<const QLineEdit *>(button->parent());
    if (field == nullptr || !field->isClearButtonEnabled() || !button->inherits("QLineEditIconButton")) return false;
    const auto *tool = qobject_cast<const QToolButton *>(button);
    return tool->defaultAction() == nullptr ||
           tool->defaultAction()->objectName() == QLatin1String("_q_qlineeditclearaction");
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

// A widget given a role. A dialog, an alert or a pane is named by its
// first line where it has no name of its own, a list by the screen it lies
// in; anything by the label whose buddy it is. One read as one control (a
// tile with its indicator) is named by its texts, checked while a checkable
// button inside it is, pressed by its action, and has no children of its
// own to read apart.
class RoleAccessible final : public QAccessibleWidget {
public:
    RoleAccessible(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text t) const override {
        QString text = QAccessibleWidget::text(t);
        if (t != QAccessible::Name || !text.isEmpty()) return text;
        text = buddyText(widget());
        if (!text.isEmpty()) return text;
        if (readsAsOne(widget())) return contentText(widget());
        const QAccessible::Role own = role();
        if (own == QAccessible::List) return enclosingName(widget());
        if (own != QAccessible::Dialog && own != QAccessible::AlertMessage && own != QAccessible::Pane) return text;
        for (const QLabel *label : widget()->findChildren<QLabel *>())
            if (label->isVisibleTo(widget()) && !label->text().trimmed().isEmpty()) return label->text().simplified();
        return own == QAccessible::Pane ? enclosingName(widget()) : text;
    }

    int childCount() const override { return readsAsOne(widget()) ? 0 : QAccessibleWidget::childCount(); }
    QAccessibleInterface *child(int index) const override {
        return readsAsOne(widget()) ? nullptr : QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        return readsAsOne(widget()) ? -1 : QAccessibleWidget::indexOfChild(child);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // A screen's pane and its scrolling body take the focus only from a
        // click (to leave a field, or so that the keys scroll it); Tab never
        // stops on them, so to assistive technology they hold controls and
        // are none.
        if (role() == QAccessible::Pane) state.focusable = false;
        if (!readsAsOne(widget())) return state;
        if (const QVariant checked = widget()->property(kCheckedProperty); checked.isValid()) {
            state.checkable = true;
            state.checked = checked.toBool();
            return state;
        }
        for (const QAbstractButton *button : widget()->findChildren<QAbstractButton *>())
            if (button->isCheckable()) {
                state.checkable = true;
                state.checked = button->isChecked();
                break;
            }
        return state;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (widget()->isEnabled() && pressActionOf(widget()) != nullptr) names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &action) override {
        PressAction *press = pressActionOf(widget());
        if (action == pressAction() && press != nullptr && widget()->isEnabled()) {
            // The action may close the screen that holds the widget: a copy runs.
            const std::function<void()> run = press->press;
            if (run) run();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

// A slider whose value is read as a text of its own (a position as a time),
// moved by assistive technology as by its keys.
class SliderAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SliderAccessible(QAbstractSlider *slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return widget()->property(kValueTextProperty).toString();
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty()) text = buddyText(widget());
        return text;
    }

    QVariant currentValue() const override { return slider()->value(); }
    // As a key would: the slider's owner hears of the move.
    void setCurrentValue(const QVariant &value) override { slider()->setSliderPosition(value.toInt()); }
    QVariant maximumValue() const override { return slider()->maximum(); }
    QVariant minimumValue() const override { return slider()->minimum(); }
    QVariant minimumStepSize() const override { return slider()->singleStep(); }

private:
    QAbstractSlider *slider() const { return static_cast<QAbstractSlider *>(widget()); }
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

// A tooltip or an accessible name from the catalogue, set again when the
// widget's language or direction changes (and for a button, its state).
class ToolTipText final : public QObject {
public:
    enum class Target { toolTip, name };

    ToolTipText(QWidget *widget, Accessibility::Text text, Target target = Target::toolTip)
        : QObject(widget), m_widget(widget), m_text(std::move(text)), m_target(target) {
        setObjectName(QString::fromLatin1(target == Target::toolTip ? kToolTipTextName : kNameTextName));
        widget->installEventFilter(this);
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            connect(button, &QAbstractButton::toggled, this, &ToolTipText::apply);
        apply();
    }

    void apply() {
        const QString text = m_text(textsFor(m_widget));
        if (m_target == Target::toolTip)
            m_widget->setToolTip(text);
        else
            m_widget->setAccessibleName(text);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::LocaleChange || event->type() == QEvent::LayoutDirectionChange) apply();
        return false;
    }

private:
    QWidget *m_widget;
    Accessibility::Text m_text;
    Target m_target;
};

QAccessibleInterface *appInterface(const QString &, QObject *object) {
    if (object == nullptr || !object->isWidgetType()) return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) return new ButtonAccessible(button);
    if (auto *slider = qobject_cast<QAbstractSlider *>(widget); slider != nullptr && slider->property(kValueTextProperty).isValid())
        return new SliderAccessible(slider);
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
    if (name.isEmpty()) name = buddyText(button);
    if (name.isEmpty()) name = contentText(button);
    if (name.isEmpty()) name = button->toolTip();
    if (name.isEmpty() && isFieldClearButton(button)) name = textsFor(button).a11yClearLabel();
    return name;
}

void setToolTip(QWidget *widget, Text text) {
    for (QObject *old : widget->findChildren<QObject *>(QString::fromLatin1(kToolTipTextName), Qt::FindDirectChildrenOnly))
        delete old;
    new ToolTipText(widget, std::move(text));
}

void setName(QWidget *widget, Text text) {
    for (QObject *old : widget->findChildren<QObject *>(QString::fromLatin1(kNameTextName), Qt::FindDirectChildrenOnly))
        delete old;
    new ToolTipText(widget, std::move(text), ToolTipText::Target::name);
}

void refreshToolTip(QWidget *widget) {
    for (QObject *text : widget->findChildren<QObject *>(QString::fromLatin1(kToolTipTextName), Qt::FindDirectChildrenOnly))
        static_cast<ToolTipText *>(text)->apply();
}

void setValueText(QAbstractSlider *slider, const QString &text) {
    install();
    slider->setProperty(kValueTextProperty, text);
}

void readAsOneControl(QWidget *widget, QAccessible::Role role, std::function<void()> press) {
    setRole(widget, role);
    widget->setProperty(kOneControlProperty, true);
    delete pressActionOf(widget);
    if (press) new PressAction(widget, std::move(press));
}

void setChecked(QWidget *widget, bool checked) {
    widget->setProperty(kCheckedProperty, checked);
}

bool insideOneControl(const QWidget *widget) {
    for (const QWidget *up = widget->parentWidget(); up != nullptr; up = up->parentWidget())
        if (readsAsOne(up)) return true;
    return false;
}

void setHint(QLineEdit *field, const QString &hint) {
    field->setPlaceholderText(hint);
    field->setAccessibleName(hint);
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
