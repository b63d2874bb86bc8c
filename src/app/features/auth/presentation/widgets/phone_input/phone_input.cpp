/*
 * Builds the phone field from a painted outline holding a dial-code button, a 1-px divider and the
 * number editor, with an error label below. Clicking the button pushes a CountryPickerBottomSheet
 * as a bottom overlay of the widget's navigator. The sheet's callback calls choose, which updates
 * the button and tells onCountryChanged, and then closes the overlay page. validate writes
 * m_error, which the outline reads through a pointer when it paints its border. Locale and parent
 * changes redo the texts, the button's accessible name and the number's direction.
 */
#include "features/auth/presentation/widgets/phone_input/phone_input.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

#include "core/design_system/app_fonts.h"
#include "core/design_system/app_theme.h"
#include "core/routes/navigator.h"
#include "core/widgets/accessibility.h"
#include "core/widgets/text_line.h"
#include "features/auth/presentation/widgets/phone_input/country_picker_bottom_sheet.h"
#include "features/auth/presentation/widgets/phone_input/phone_input_localizations.h"

using namespace Qt::StringLiterals;

// The flag, the dialling code and a chevron; its leading corners follow the box.
class DialCodeButton : public QAbstractButton {
public:
    // Keeps a reference to the options owned by PhoneInput, reading their height, radius and text
    // style on every paint and size query.
    DialCodeButton(const PhoneInputOptions &options, QWidget *parent) : QAbstractButton(parent), m_options(options) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setObjectName(u"dialCodeButton"_s);
    }

    void setCountry(const Country &country) {
        m_country = country;
        // The country in the form's language with its code: "Egypt, +20".
        const bool arabic = locale().language() == QLocale::Arabic;
        setAccessibleName(country.getLocalizedName(QLocale::languageToCode(locale().language())) +
                          (arabic ? u"\u060C "_s : u", "_s) + country.dialCode);
        // The width depends on the code's text, so the layout must ask for sizeHint again.
        updateGeometry();
        update();
    }

    QSize sizeHint() const override {
        // Left margin 12, the flag, a gap of 8, the code, a gap of 4, the 20-px chevron and a
        // right margin of 12. The height comes from the options.
        return {12 + flagWidth() + 8 + codeWidth() + 4 + 20 + 12, m_options.height};
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isDown() || underMouse() || hasFocus()) {
            QPainterPath path;
            const qreal r = m_options.borderRadius;
            // Inset by one pixel to stay inside the box's border. The right edge is not inset,
            // since the divider sits there.
            const QRectF area = QRectF(rect()).adjusted(1, 1, 0, -1);
            // Widening the rounded rect by the radius and then clipping to the area rounds only
            // the left corners, leaving the right edge square against the divider.
            path.addRoundedRect(area.adjusted(0, 0, r, 0), r - 1, r - 1);
            painter.setClipRect(area);
            // Darker while pressed, lighter on hover or focus.
            painter.fillPath(path, QColor(0, 0, 0, isDown() ? 24 : 12));
            painter.setClipping(false);
        }
        int x = 12;
        painter.setFont(flagFont());
        drawTextLine(painter, QRect(x, 0, flagWidth(), height()), Qt::AlignCenter, m_country.flag);
        x += flagWidth() + 8;
        painter.setFont(codeFont());
        // An invalid style colour falls back to the palette's text colour.
        painter.setPen(m_options.textStyle.color.isValid() ? m_options.textStyle.color : palette().color(QPalette::Text));
        // The plus before the digits in both languages (the painter starts
        // in the application's direction).
        painter.setLayoutDirection(Qt::LeftToRight);
        drawTextLine(painter, QRect(x, 0, codeWidth(), height()), Qt::AlignVCenter | Qt::AlignLeft, m_country.dialCode);
        x += codeWidth() + 4;
        const QPixmap chevron = QIcon(u":/assets/icons/arrow_down.svg"_s).pixmap(20, 20);
        painter.drawPixmap(x, (height() - 20) / 2, chevron);
    }

private:
    QFont flagFont() const {
        QFont font(AppFonts::emojiFamily());
        font.setPixelSize(22);
        return font;
    }
    QFont codeFont() const { return m_options.textStyle.family.isEmpty() ? font() : m_options.textStyle.font(); }
    // Two pixels of slack over the measured text. sizeHint and paintEvent use the same widths, so
    // the drawn parts fit the space the layout reserved.
    int flagWidth() const { return QFontMetrics(flagFont()).horizontalAdvance(m_country.flag) + 2; }
    int codeWidth() const { return QFontMetrics(codeFont()).horizontalAdvance(m_country.dialCode) + 2; }

    const PhoneInputOptions &m_options;
    Country m_country;
};

namespace {

// The outline of the whole row and the line between its two halves.
class PhoneInputBox : public QWidget {
public:
    // m_error points at PhoneInput's error string and is read only at paint time, so whoever
    // changes it must call update.
    PhoneInputBox(const PhoneInputOptions &options, const QString *error, QWidget *parent)
        : QWidget(parent), m_options(options), m_error(error) {}
    // A 1-px placeholder in the row; only its position is used, to place the drawn line.
    QWidget *divider = nullptr;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Any non-empty error turns the border to the theme's error colour.
        const QColor colour = m_error->isEmpty() ? m_options.borderColor : AppTheme::colors().error();
        painter.setPen(QPen(colour, 1));
        painter.setBrush(palette().color(QPalette::Base));
        const qreal r = m_options.borderRadius;
        // The half-pixel inset centres the 1-px stroke on whole pixels, so it is not blurred
        // across two.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
        if (divider != nullptr) {
            const qreal x = divider->geometry().center().x() + 0.5;
            painter.drawLine(QPointF(x, 0.5), QPointF(x, height() - 0.5));
        }
    }

private:
    const PhoneInputOptions &m_options;
    const QString *m_error;
};

}  // namespace

PhoneInput::PhoneInput(PhoneInputOptions options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options)), m_selectedCountry(m_options.initialCountry) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    // The box gets the address of m_error, not a copy, so the changes validate makes show on its
    // next paint.
    auto *box = new PhoneInputBox(m_options, &m_error, this);
    m_box = box;
    box->setFixedHeight(m_options.height);
    // The dialling code stays on the left in every language.
    box->setLayoutDirection(Qt::LeftToRight);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_dialCode = new DialCodeButton(m_options, box);
    m_dialCode->setCountry(m_selectedCountry);
    row->addWidget(m_dialCode);
    auto *divider = new QWidget(box);
    divider->setFixedWidth(1);
    box->divider = divider;
    row->addWidget(divider);
    m_number = new QLineEdit(box);
    m_number->setObjectName(u"phoneNumberField"_s);
    m_number->setFrame(false);
    m_number->setTextMargins(12, 0, 12, 0);
    m_number->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_number->setStyleSheet(u"QLineEdit#phoneNumberField { background: transparent; border: none; }"_s);
    if (!m_options.hintStyle.family.isEmpty()) m_number->setFont(m_options.hintStyle.font());
    // Filtered so that focus changes on the number repaint the box.
    m_number->installEventFilter(this);
    row->addWidget(m_number, 1);
    column->addWidget(box);

    m_errorLabel = new QLabel(this);
    m_errorLabel->setTextFormat(Qt::PlainText);
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setContentsMargins(12, 0, 12, 0);
    m_errorLabel->setStyleSheet(u"color: %1;"_s.arg(AppTheme::colors().error().name()));
    m_errorLabel->hide();
    column->addWidget(m_errorLabel);

    connect(m_dialCode, &QAbstractButton::clicked, this, &PhoneInput::openCountryPicker);
    // Focusing the PhoneInput focuses the number field.
    setFocusProxy(m_number);
    retranslate();
    followLanguage();
}

QString PhoneInput::number() const { return m_number->text(); }

QWidget *PhoneInput::dialCodeButton() const { return m_dialCode; }

QWidget *PhoneInput::fieldWidget() { return m_number; }

bool PhoneInput::validate() {
    // An empty string means valid. The same string feeds the label, the box border and the return
    // value.
    m_error = validationError(m_options.validator, m_number->text());
    m_errorLabel->setText(m_error);
    m_errorLabel->setVisible(!m_error.isEmpty());
    // The box reads m_error only when painting, so it needs an explicit repaint.
    m_box->update();
    return m_error.isEmpty();
}

void PhoneInput::openCountryPicker() {
    Navigator *navigator = Navigator::of(this);
    // With no navigator above this widget, the click does nothing.
    if (navigator == nullptr) return;
    // The callback can run after this widget or the navigator is gone. The guarded pointers are
    // null then, and those steps are skipped.
    QPointer<PhoneInput> self(this);
    QPointer<Navigator> guardedNavigator(navigator);
    // Shared, and filled only after pushOverlay returns, because the page wrapping the sheet does
    // not exist yet when the lambda is built.
    auto sheetPage = std::make_shared<QPointer<QWidget>>();
    auto *sheet = new CountryPickerBottomSheet(
        m_selectedCountry, countries(), [self, guardedNavigator, sheetPage](const Country &country) {
            if (self) self->choose(country);
            if (guardedNavigator && *sheetPage) guardedNavigator->closePage(*sheetPage);
        });
    // Guarded in case the sheet is deleted during pushOverlay.
    QPointer<QWidget> content(sheet);
    OverlayOptions options;
    options.placement = OverlayOptions::Placement::Bottom;
    // Closing it any other way (Esc, a click outside) changes nothing.
    (void)navigator->pushOverlay(sheet, options);
    // The page to close later is the sheet's parent once it has been pushed.
    if (content) *sheetPage = content->parentWidget();
}

void PhoneInput::choose(const Country &country) {
    // Stored and shown before the caller is told, so onCountryChanged already sees selectedCountry
    // updated.
    m_selectedCountry = country;
    m_dialCode->setCountry(country);
    if (m_options.onCountryChanged) m_options.onCountryChanged(country);
}

void PhoneInput::changeEvent(QEvent *event) {
    // A locale or parent change can alter both the scope of the texts and the language's
    // direction.
    if (event->type() == QEvent::LocaleChange || event->type() == QEvent::ParentChange) {
        retranslate();
        followLanguage();
    }
    QWidget::changeEvent(event);
}

bool PhoneInput::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_number && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        m_box->update();
    return QWidget::eventFilter(watched, event);
}

void PhoneInput::showEvent(QShowEvent *event) {
    // Built before it was placed in the window, it finds its texts' scope
    // only now.
    retranslate();
    QWidget::showEvent(event);
}

void PhoneInput::retranslate() {
    Accessibility::setHint(m_number, PhoneInputTexts::of(this).phoneNumberHint);
    // Redoes the button's accessible name, whose language and separator follow the locale.
    // m_dialCode starts null, hence the check.
    if (m_dialCode != nullptr) m_dialCode->setCountry(m_selectedCountry);
}

void PhoneInput::followLanguage() {
    // The box is left to right; the number reads in the surrounding language.
    const Qt::LayoutDirection direction = locale().textDirection();
    m_number->setLayoutDirection(direction);
    // A line edit aligns by the text's own direction, and digits have none.
    m_number->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter |
                           (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
}
