#include "core/widgets/accessibility.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAction>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStringList>
#include <QVariant>

#include <dlfcn.h>

#include "core/widgets/elided_text.h"
#include "core/widgets/tap_area.h"
#include "generated/l10n/app_localizations.h"

namespace {

constexpr char kRoleProperty[] = "norvelantaAccessibleRole";
constexpr char kValueTextProperty[] = "norvelantaAccessibleValue";
constexpr char kOneControlProperty[] = "norvelantaOneControl";
constexpr char kCheckedProperty[] = "norvelantaChecked";
constexpr char kLayeredProperty[] = "norvelantaLayered";
constexpr char kModalProperty[] = "norvelantaModal";
constexpr char kLeavingProperty[] = "norvelantaLeaving";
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

// Whether `object`'s own class is one of the app's: its meta-object lies in
// the image this file is built into. A class of Qt's (public or not) keeps
// the reading Qt gives it.
bool isOwnClass(const QObject *object) {
    static const void *const ownImage = [] {
        Dl_info info{};
        return dladdr(reinterpret_cast<const void *>(&withoutMnemonic), &info) != 0 ? info.dli_fbase : nullptr;
    }();
    Dl_info info{};
    return ownImage != nullptr && dladdr(static_cast<const void *>(object->metaObject()), &info) != 0 &&
           info.dli_fbase == ownImage;
}

// The child widgets of a holder of layers assistive technology reads: from
// the modal layer on top (a dialog, a sheet, an overlay) up, the rest lying
// under it; all of them while none shows.
QList<QWidget *> readLayers(const QWidget *holder) {
    QList<QWidget *> layers;
    for (QObject *object : holder->children())
        if (object->isWidgetType() && !static_cast<QWidget *>(object)->isWindow() &&
            !object->property(kLeavingProperty).toBool())
            layers << static_cast<QWidget *>(object);
    for (qsizetype i = layers.size() - 1; i >= 0; --i)
        if (layers[i]->property(kModalProperty).toBool() && layers[i]->isVisibleTo(holder)) return layers.mid(i);
    return layers;
}

class LayersAccessible final : public QAccessibleWidget {
public:
    explicit LayersAccessible(QWidget *holder) : QAccessibleWidget(holder, QAccessible::Grouping) {}

    int childCount() const override { return int(readLayers(widget()).size()); }
    QAccessibleInterface *child(int index) const override {
        const QList<QWidget *> layers = readLayers(widget());
        return index >= 0 && index < layers.size() ? QAccessible::queryAccessibleInterface(layers[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        if (child == nullptr || !child->object() || !child->object()->isWidgetType()) return -1;
        return int(readLayers(widget()).indexOf(static_cast<QWidget *>(child->object())));
    }
};

// A drop-down read as one: named by what it chooses, its choice as its
// value, pressed to open its list, which it holds only while the list is
// open (Qt's reading keeps the closed list's entries in the tree).
class ComboAccessible final : public QAccessibleWidget {
public:
    explicit ComboAccessible(QComboBox *combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return combo()->currentText();
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty()) text = buddyText(widget());
        return text;
    }

    int childCount() const override { return listShown() ? 1 : 0; }
    QAccessibleInterface *child(int index) const override {
        return index == 0 && listShown() ? QAccessible::queryAccessibleInterface(combo()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        return listShown() && child != nullptr && child->object() == combo()->view() ? 0 : -1;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = listShown();
        return state;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (combo()->isEnabled()) names.prepend(showMenuAction());
        return names;
    }

    void doAction(const QString &action) override {
        if (action == showMenuAction() || action == pressAction()) {
            if (combo()->isEnabled()) combo()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QComboBox *combo() const { return static_cast<QComboBox *>(widget()); }
    bool listShown() const { return combo()->view() != nullptr && combo()->view()->isVisible(); }
};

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
        if (role() == QAccessible::Pane || widget()->focusProxy() != nullptr) state.focusable = false;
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
        if (m_target == Target::name) {
            m_widget->setAccessibleName(text);
            return;
        }
        m_widget->setToolTip(text);
        // Qt reads a button of its own classes by its text alone: one that
        // shows only an icon is named by what it does.
        if (const auto *button = qobject_cast<const QAbstractButton *>(m_widget);
            button != nullptr && button->text().isEmpty() && !isOwnClass(button) &&
            !button->property(kRoleProperty).isValid())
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

// The text of the clear action a field shows as its clear button, in the
// field's language: Qt's button takes its name from it.
class ClearActionText final : public QObject {
public:
    ClearActionText(QLineEdit *field, QAction *action) : QObject(action), m_field(field), m_action(action) {
        field->installEventFilter(this);
        apply();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::LocaleChange) apply();
        return false;
    }

private:
    void apply() { m_action->setText(textsFor(m_field).a11yClearLabel()); }

    QLineEdit *m_field;
    QAction *m_action;
};

QAccessibleInterface *appInterface(const QString &className, QObject *object) {
    if (object == nullptr || !object->isWidgetType()) return nullptr;
    // Asked for each class of the object, the most derived first: answered
    // for that one only, so that where the app does not read a widget its
    // way, Qt's reading of the nearest class it knows is kept.
    if (className != QLatin1String(object->metaObject()->className())) return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (widget->property(kLayeredProperty).toBool()) return new LayersAccessible(widget);
    const QVariant role = widget->property(kRoleProperty);
    // A widget the app gave a role or a value text to is read the app's way
    // whatever its class; else only the app's own classes are.
    const bool own = role.isValid() || widget->property(kValueTextProperty).isValid() || isOwnClass(widget);
    if (!own) return nullptr;
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) return new ButtonAccessible(button);
    if (auto *slider = qobject_cast<QAbstractSlider *>(widget); slider != nullptr && slider->property(kValueTextProperty).isValid())
        return new SliderAccessible(slider);
    if (auto *combo = qobject_cast<QComboBox *>(widget)) return new ComboAccessible(combo);
    // A frame that hands its focus to the field inside (a form field's box)
    // holds that field and is none itself.
    if (!role.isValid() && widget->focusProxy() != nullptr) return new RoleAccessible(widget, QAccessible::Grouping);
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

void holdLayers(QWidget *holder) {
    install();
    holder->setProperty(kLayeredProperty, true);
}

void setModal(QWidget *layer, bool modal) {
    if (layer->property(kModalProperty).toBool() == modal) return;
    layer->setProperty(kModalProperty, modal);
    layersChanged(layer);
}

bool coveredByModal(const QWidget *widget) {
    for (const QWidget *layer = widget; layer != nullptr && !layer->isWindow(); layer = layer->parentWidget()) {
        const QWidget *holder = layer->parentWidget();
        if (holder == nullptr || !holder->property(kLayeredProperty).toBool()) continue;
        if (!readLayers(holder).contains(const_cast<QWidget *>(layer))) return true;
    }
    return false;
}

void setLeaving(QWidget *layer) {
    layer->setProperty(kModalProperty, false);
    layer->setProperty(kLeavingProperty, true);
    layersChanged(layer);
}

void layersChanged(QWidget *layer) {
    QWidget *holder = layer->parentWidget();
    if (holder == nullptr || !holder->property(kLayeredProperty).toBool()) return;
    // What the holder reads of its children changed.
    QAccessibleEvent event(holder, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
}

void enableClearButton(QLineEdit *field) {
    const QList<QAction *> before = field->findChildren<QAction *>(Qt::FindDirectChildrenOnly);
    field->setClearButtonEnabled(true);
    for (QAction *action : field->findChildren<QAction *>(Qt::FindDirectChildrenOnly))
        if (!before.contains(action)) new ClearActionText(field, action);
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
