#include "core/widgets/app_password_form_field.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

#include "core/design_system/app_theme.h"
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
    // A mouse control: Tab goes from the password straight to the next field.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (AppIcon *icon : {m_hiddenIcon, m_shownIcon}) {
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        icon->setGraphicsEffect(new QGraphicsOpacityEffect(icon));
    }
    m_fade->setDuration(fadeMs);
    connect(m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { applyOpacity(value.toReal()); });
    applyOpacity(0);
}

QString PasswordVisibilityToggle::iconPath() const {
    return m_shown ? shownIconPath : hiddenIconPath;
}

void PasswordVisibilityToggle::setTextShown(bool shown) {
    if (shown == m_shown) return;
    m_shown = shown;
    const qreal from =
        m_fade->state() == QAbstractAnimation::Running ? m_fade->currentValue().toReal() : (shown ? 0.0 : 1.0);
    m_fade->stop();
    m_fade->setStartValue(from);
    m_fade->setEndValue(shown ? 1.0 : 0.0);
    m_fade->start();
}

void PasswordVisibilityToggle::applyOpacity(qreal shownProgress) {
    static_cast<QGraphicsOpacityEffect *>(m_shownIcon->graphicsEffect())->setOpacity(shownProgress);
    static_cast<QGraphicsOpacityEffect *>(m_hiddenIcon->graphicsEffect())->setOpacity(1.0 - shownProgress);
}

QSize PasswordVisibilityToggle::sizeHint() const {
    return {eyeSize + 2 * eyePaddingX, eyeSize + 2 * eyePaddingY};
}

void PasswordVisibilityToggle::resizeEvent(QResizeEvent *event) {
    const QRect box(QPoint((width() - eyeSize) / 2, (height() - eyeSize) / 2), QSize(eyeSize, eyeSize));
    m_hiddenIcon->setGeometry(box);
    m_shownIcon->setGeometry(box);
    QAbstractButton::resizeEvent(event);
}

QString AppPasswordFormField::passwordError(const FieldValidator &callerValidator, const QString &value) {
    const QString caller = validationError(callerValidator, value);
    if (!caller.isNull()) return caller;
    const AppLocalizations &texts = AppLocalizations::current();
    if (value.isEmpty()) return texts.inputValidatorsPasswordEmptyErrorMessage();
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
    connect(m_eye, &QAbstractButton::clicked, this, [this] { setObscured(!obscured()); });
}

void AppPasswordFormField::setObscured(bool obscured) {
    setObscureText(obscured);
    m_eye->setTextShown(!obscured);
}
