/*
 * Builds a password field from AppTextFormField options: an eye button as the suffix, obscured
 * text, and a validator that runs the caller's rule before the app's rules for empty and length. A
 * click on the eye flips the obscuring, and setObscured keeps the eye's picture in step with it.
 * The eye holds two hidden AppIcon widgets only as picture sources and paints them itself,
 * cross-fading by a progress value that a QVariantAnimation drives towards 1 or 0.
 */
#include "core/widgets/app_password_form_field.h"

#include <QPainter>
#include <QVariantAnimation>

#include "core/design_system/app_theme.h"
#include "core/widgets/accessibility.h"
#include "core/widgets/app_icon.h"
#include "generated/l10n/app_localizations.h"

namespace {
constexpr int eyeSize = 24;
constexpr int eyePaddingX = 18;
constexpr int eyePaddingY = 4;
constexpr int fadeMs = 300;
constexpr int minimumLength = 6;

const QString hiddenIconPath = QStringLiteral("assets/icons/invisible.svg");
const QString shownIconPath = QStringLiteral("assets/icons/visible.svg");

QColor eyeColor() {
    QColor color = AppTheme::colors().gray800();
    color.setAlpha(0x80);
    return color;
}
} // namespace

PasswordVisibilityToggle::PasswordVisibilityToggle(QWidget *parent)
    : QAbstractButton(parent),
      m_hiddenIcon(AppIcon::asset(hiddenIconPath, eyeSize, eyeColor(), std::nullopt, std::nullopt, this)),
      m_shownIcon(AppIcon::asset(shownIconPath, eyeSize, eyeColor(), std::nullopt, std::nullopt, this)),
      m_fade(new QVariantAnimation(this)) {
    // Tab stops on it after the password; a click leaves the focus in the
    // field, where the typing goes on.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // They are never shown; paintEvent takes their pictures through render().
    for (AppIcon *icon : {m_hiddenIcon, m_shownIcon})
        icon->hide();
    Accessibility::setToolTip(this, [this](const AppLocalizations &texts) {
        return m_shown ? texts.a11yHidePasswordLabel() : texts.a11yShowPasswordLabel();
    });
    // A picture that arrives or changes after construction repaints the eye.
    connect(m_hiddenIcon, &AppIcon::pictureChanged, this, qOverload<>(&QWidget::update));
    connect(m_shownIcon, &AppIcon::pictureChanged, this, qOverload<>(&QWidget::update));
    m_fade->setDuration(fadeMs);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_shownProgress = value.toReal();
        update();
    });
}

QString PasswordVisibilityToggle::iconPath() const {
    return m_shown ? shownIconPath : hiddenIconPath;
}

void PasswordVisibilityToggle::setTextShown(bool shown) {
    if (shown == m_shown) return;
    m_shown = shown;
    Accessibility::refreshToolTip(this);
    // The fade starts from the current progress, so reversing at 0.4 runs from 0.4 back to 0
    // instead of jumping to an end; the duration is the full 300 ms either way.
    const qreal from = m_shownProgress;
    m_fade->stop();
    m_fade->setStartValue(from);
    m_fade->setEndValue(shown ? 1.0 : 0.0);
    m_fade->start();
}

QSize PasswordVisibilityToggle::sizeHint() const {
    // 24 + 2*18 = 60 wide and 24 + 2*4 = 32 tall.
    return {eyeSize + 2 * eyePaddingX, eyeSize + 2 * eyePaddingY};
}

void PasswordVisibilityToggle::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QPointF origin((width() - eyeSize) / 2.0, (height() - eyeSize) / 2.0);
    const qreal ratio = devicePixelRatioF();
    // At a progress of 0.25 the hidden eye paints at 0.75 opacity and the shown one at 0.25; a
    // layer at 0 is skipped.
    const std::pair<AppIcon *, qreal> layers[] = {{m_hiddenIcon, 1.0 - m_shownProgress},
                                                  {m_shownIcon, m_shownProgress}};
    for (const auto &[icon, opacity] : layers) {
        if (opacity <= 0) continue;
        painter.setOpacity(opacity);
        painter.drawImage(origin, icon->render(ratio));
    }
}

QString AppPasswordFormField::passwordError(const FieldValidator &callerValidator, const QString &value) {
    const QString caller = validationError(callerValidator, value);
    // A null string means no error, so a caller's message wins over the app's rules.
    if (!caller.isNull()) return caller;
    const AppLocalizations &texts = AppLocalizations::current();
    if (value.isEmpty()) return texts.inputValidatorsPasswordEmptyErrorMessage();
    // An empty value reports the empty message; "abcde", 5 characters, reports the length one.
    if (value.size() < minimumLength) return texts.inputValidatorsPasswordLengthErrorMessage();
    return {};
}

namespace {
AppTextFormField::Options passwordOptions(const QString &labelText, const QString &hintText,
                                          PasswordVisibilityToggle *eye, FieldValidator validator) {
    AppTextFormField::Options options;
    options.labelText = labelText;
    options.hintText = hintText;
    options.suffix = eye;
    options.keyboardType = KeyboardType::visiblePassword;
    options.textInputAction = TextInputAction::done;
    options.obscureText = true;
    // Turns the null-string convention into the optional the options expect.
    options.validator = [validator = std::move(validator)](const QString &value) -> std::optional<QString> {
        const QString error = AppPasswordFormField::passwordError(validator, value);
        if (error.isNull()) return std::nullopt;
        return error;
    };
    return options;
}
} // namespace

AppPasswordFormField::AppPasswordFormField(const QString &labelText, FieldValidator validator, const QString &hintText,
                                           QWidget *parent)
    : AppTextFormField(passwordOptions(labelText, hintText, new PasswordVisibilityToggle, std::move(validator)),
                       parent),
      m_eye(static_cast<PasswordVisibilityToggle *>(suffix())) {
    // Each click flips the current state, both the field's text and the eye.
    connect(m_eye, &QAbstractButton::clicked, this, [this] { setObscured(!obscured()); });
}

void AppPasswordFormField::setObscured(bool obscured) {
    setObscureText(obscured);
    m_eye->setTextShown(!obscured);
}
