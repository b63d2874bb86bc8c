/*
 * Shows the phone input's country list as a sheet with rounded top corners: a handle, a title, a
 * search field and a stacked body holding either the list or an empty-result label. Typing in the
 * field runs onSearch, which replaces the model's rows and switches the stack. The delegate paints
 * each row from the model and marks the country given at construction. On the first show the field
 * takes focus, and after one event-loop turn an eased animation scrolls the list to that country.
 * A click or activation reports the row's country to the callback at most once per sheet.
 */
#include "features/auth/presentation/widgets/phone_input/country_picker_bottom_sheet.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QEasingCurve>
#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "core/design_system/app_fonts.h"
#include "core/widgets/accessibility.h"
#include "core/widgets/text_line.h"
#include "core/widgets/app_line_edit.h"
#include "features/auth/presentation/widgets/phone_input/phone_input_localizations.h"
#include "generated/l10n/app_localizations.h"

using namespace Qt::StringLiterals;

namespace {

const QColor kGrey(0x75, 0x75, 0x75);
const QColor kLightGrey(0xE0, 0xE0, 0xE0);
const QColor kHandleGrey(0xBD, 0xBD, 0xBD);

// Turns the widget's locale language into its ISO code, such as "ar" for Arabic, which
// getLocalizedName takes.
QString languageCodeOf(const QWidget *widget) { return QLocale::languageToCode(widget->locale().language()); }

// The usual ease-in-out curve: cubic-bezier(0.42, 0, 0.58, 1).
QEasingCurve easeInOut() {
    // A BezierSpline curve starts at (0,0), so this one segment, with its two control points and
    // its end at (1,1), is the whole curve.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

}  // namespace

// Holds the rows currently shown, which is the filtered list. The delegate draws rows itself, so
// data() serves only the display and accessibility text.
class CountryListModel : public QAbstractListModel {
public:
    enum Role { CountryRole = Qt::UserRole + 1 };

    // A full reset rather than row inserts, because each search replaces the whole list and views
    // must drop any indexes into the old rows.
    void setCountries(QList<Country> countries) {
        beginResetModel();
        m_countries = std::move(countries);
        endResetModel();
    }
    // Has no bounds check, so callers must pass the row of a valid index from this model.
    const Country &at(int row) const { return m_countries.at(row); }
    // The widget whose language names the countries (the rows show and
    // read them in it).
    void setLanguageSource(const QWidget *source) { m_languageSource = source; }

    // The list is flat: only the invisible root has children.
    int rowCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : int(m_countries.size());
    }
    QVariant data(const QModelIndex &index, int role) const override {
        // An index outside the current rows, such as one left stale by a reset, gives an empty
        // variant.
        if (!index.isValid() || index.row() >= m_countries.size()) return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
            const Country &country = m_countries.at(index.row());
            // Without a language source the stored name is used as it is.
            return m_languageSource != nullptr ? country.getLocalizedName(languageCodeOf(m_languageSource))
                                               : country.name;
        }
        return {};
    }

private:
    QList<Country> m_countries;
    const QWidget *m_languageSource = nullptr;
};

namespace {

// One row: the flag, the name in the current language and the dialling code
// at the end; the chosen country on a faint brand-coloured ground.
class CountryRowDelegate : public QStyledItemDelegate {
public:
    // The selected pointer is read on every paint, so it must stay valid as long as the view
    // exists. The sheet passes its own member.
    CountryRowDelegate(const CountryListModel *model, const Country *selected, QWidget *view)
        : QStyledItemDelegate(view), m_model(model), m_selected(selected), m_view(view) {}

    // Every row is kRowHeight high, which agrees with setUniformItemSizes and with the
    // row-times-height scroll target. The width is only a hint, since the list stretches rows to
    // its own width.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override {
        return {200, CountryPickerBottomSheet::kRowHeight};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        const Country &country = m_model->at(index.row());
        // Compared by code, so the mark stays on the right row in a filtered list where the row
        // number differs.
        const bool selected = country.code == m_selected->code;
        const QColor primary = m_view->palette().color(QPalette::Highlight);
        const Qt::LayoutDirection direction = option.direction;
        const QRect row = option.rect;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (selected) {
            QColor ground = primary;
            // The chosen row gets the highlight colour at 10% opacity. A hovered row gets a faint
            // black instead, which depends on the view's mouse tracking.
            ground.setAlphaF(0.1);
            painter->fillRect(row, ground);
        } else if (option.state & QStyle::State_MouseOver) {
            painter->fillRect(row, QColor(0, 0, 0, 10));
        }
        const int padding = 16;
        // Rects are built left to right inside the 16-px padding, and visualRect mirrors them for
        // right-to-left rows.
        const QRect inner = row.adjusted(padding, 0, -padding, 0);

        QFont flagFont(AppFonts::emojiFamily());
        flagFont.setPixelSize(28);
        const int flagWidth = 40;
        const QRect flagRect(inner.left(), inner.top(), flagWidth, inner.height());
        painter->setFont(flagFont);
        drawTextLine(*painter, QStyle::visualRect(direction, inner, flagRect), Qt::AlignCenter, country.flag);

        QFont dialFont = option.font;
        dialFont.setPixelSize(14);
        dialFont.setBold(selected);
        // Width is the code's text plus 8 px, anchored to the inner right edge. For example, a
        // 24-px "+20" gets 32 px.
        const int dialWidth = QFontMetrics(dialFont).horizontalAdvance(country.dialCode) + 8;
        const QRect dialRect(inner.right() - dialWidth + 1, inner.top(), dialWidth, inner.height());
        painter->setFont(dialFont);
        painter->setPen(kGrey);
        // Dialling codes read left to right in both languages (the plus
        // before the digits). A painter takes leading and trailing as left
        // and right: the row's direction decides.
        painter->save();
        painter->setLayoutDirection(Qt::LeftToRight);
        drawTextLine(*painter, QStyle::visualRect(direction, inner, dialRect),
                     QStyle::visualAlignment(direction, Qt::AlignVCenter | Qt::AlignTrailing) | Qt::AlignAbsolute,
                     country.dialCode);
        painter->restore();

        QFont nameFont = option.font;
        nameFont.setPixelSize(16);
        nameFont.setBold(selected);
        // The name fills the gap with 12 px on each side. In a 400-px row, inner spans 16..383,
        // the flag ends at 55 and a 32-px code starts at 352. So the name starts at 67 and is 352
        // − 55 − 24 = 273 px wide.
        const QRect nameRect(flagRect.right() + 12, inner.top(), dialRect.left() - flagRect.right() - 24,
                             inner.height());
        painter->setFont(nameFont);
        painter->setPen(selected ? primary : option.palette.color(QPalette::Text));
        const QString name = country.getLocalizedName(languageCodeOf(m_view));
        // Elided at the end to the rect's width, so a long name stays clear of the dialling code.
        drawTextLine(*painter, QStyle::visualRect(direction, inner, nameRect),
                     QStyle::visualAlignment(direction, Qt::AlignVCenter | Qt::AlignLeading),
                     QFontMetrics(nameFont).elidedText(name, Qt::ElideRight, nameRect.width()));
        // Pairs with the save at the start, so the next row starts from an untouched painter.
        painter->restore();
    }

private:
    const CountryListModel *m_model;
    const Country *m_selected;
    QWidget *m_view;
};

}  // namespace

// The filtered list starts as the full list, so before any search the rows are every country in
// the given order.
CountryPickerBottomSheet::CountryPickerBottomSheet(Country selectedCountry, QList<Country> countries,
                                                   std::function<void(const Country &)> onCountrySelected,
                                                   QWidget *parent)
    : QWidget(parent),
      m_selectedCountry(std::move(selectedCountry)),
      m_countries(std::move(countries)),
      m_onCountrySelected(std::move(onCountrySelected)),
      m_filteredCountries(m_countries),
      m_model(new CountryListModel) {
    setObjectName(u"countryPickerBottomSheet"_s);
    // Parented to the sheet so it is deleted with it; setModel does not give the view ownership of
    // the model.
    m_model->setParent(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(0);

    auto *handle = new QFrame;
    handle->setFixedSize(40, 4);
    handle->setStyleSheet(u"background: %1; border-radius: 2px;"_s.arg(kHandleGrey.name()));
    column->addWidget(handle, 0, Qt::AlignHCenter);
    column->addSpacing(8);

    m_title = new QLabel;
    m_title->setTextFormat(Qt::PlainText);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(18);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_title->setContentsMargins(16, 8, 16, 8);
    column->addWidget(m_title);

    m_searchField = new AppLineEdit;
    m_searchField->setObjectName(u"countrySearchField"_s);
    Accessibility::enableClearButton(m_searchField);
    m_searchField->addAction(QIcon(u":/assets/icons/search.svg"_s), QLineEdit::LeadingPosition);
    // The leading icon is a button of the field's (its newest): named by what
    // the field does, as assistive technology reads every button.
    if (const QList<QToolButton *> icons = m_searchField->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly);
        !icons.isEmpty())
        Accessibility::setName(icons.last(), [](const AppLocalizations &texts) { return texts.commonSearchHintText(); });
    m_searchField->setMinimumHeight(48);
    m_searchField->setStyleSheet(
        u"QLineEdit#countrySearchField { border: 1px solid %1; border-radius: 10px; padding: 0 8px;"
        " background: white; }"
        "QLineEdit#countrySearchField:focus { border: 2px solid palette(highlight); }"_s.arg(kLightGrey.name()));
    auto *searchRow = new QVBoxLayout;
    searchRow->setContentsMargins(16, 8, 16, 12);
    searchRow->addWidget(m_searchField);
    column->addLayout(searchRow);

    auto *divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setStyleSheet(u"background: %1;"_s.arg(kLightGrey.name()));
    column->addWidget(divider);

    // Page 0 is the list and page 1 the empty label; onSearch switches between them.
    m_body = new QStackedWidget;
    m_list = new QListView;
    m_list->setObjectName(u"countryList"_s);
    m_list->setModel(m_model);
    // The delegate keeps the address of m_selectedCountry, which lives as long as the sheet that
    // owns the view.
    m_list->setItemDelegate(new CountryRowDelegate(m_model, &m_selectedCountry, m_list));
    m_list->setUniformItemSizes(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Per-pixel scrolling lets the eased animation move smoothly. One scroll step is half a row,
    // 30 px.
    m_list->verticalScrollBar()->setSingleStep(kRowHeight / 2);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    // The chosen mark comes from m_selectedCountry, not from the view's selection, so the view
    // selects nothing.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::StrongFocus);
    m_emptyLabel = new QLabel;
    m_emptyLabel->setTextFormat(Qt::PlainText);
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    QFont emptyFont = m_emptyLabel->font();
    emptyFont.setPixelSize(16);
    m_emptyLabel->setFont(emptyFont);
    m_emptyLabel->setStyleSheet(u"color: %1;"_s.arg(kGrey.name()));
    m_body->addWidget(m_list);
    m_body->addWidget(m_emptyLabel);
    column->addWidget(m_body, 1);

    // From here on, the rows read names in the sheet's own language, so a locale change on the
    // sheet changes them too.
    m_model->setLanguageSource(this);
    m_model->setCountries(m_filteredCountries);
    connect(m_searchField, &QLineEdit::textChanged, this, &CountryPickerBottomSheet::onSearch);
    // One click can emit both signals under styles that activate on a single click; select lets
    // only the first through.
    connect(m_list, &QListView::clicked, this, &CountryPickerBottomSheet::select);
    connect(m_list, &QListView::activated, this, &CountryPickerBottomSheet::select);
    // Sets every text once; changeEvent repeats this on later locale or parent changes.
    retranslate();
}

QSize CountryPickerBottomSheet::sizeHint() const {
    const QWidget *host = parentWidget();
    // The sheet is 70% of the parent's height and its full width, so an 800-px-high parent gives
    // 560 px. Without a parent it is 400 by 500.
    const int height = host != nullptr ? int(host->height() * 0.7) : 500;
    return {host != nullptr ? host->width() : 400, height};
}

bool CountryPickerBottomSheet::isScrolling() const {
    // The animation deletes itself when it stops, which clears the guarded pointer, so a finished
    // scroll reads as not running.
    return m_scroll != nullptr && m_scroll->state() == QAbstractAnimation::Running;
}

void CountryPickerBottomSheet::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF r = rect();
    const qreal radius = 20;
    // Traces a white shape with 20-px rounded top corners and square bottom corners. The +1
    // reaches the far edge, because QRect's right and bottom lie one pixel inside its width and
    // height.
    path.moveTo(r.left(), r.bottom() + 1);
    path.lineTo(r.left(), r.top() + radius);
    path.arcTo(QRectF(r.left(), r.top(), 2 * radius, 2 * radius), 180, -90);
    path.lineTo(r.right() + 1 - radius, r.top());
    path.arcTo(QRectF(r.right() + 1 - 2 * radius, r.top(), 2 * radius, 2 * radius), 90, -90);
    path.lineTo(r.right() + 1, r.bottom() + 1);
    path.closeSubpath();
    painter.fillPath(path, Qt::white);
}

void CountryPickerBottomSheet::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Only the first show focuses the field and scrolls; later shows keep whatever position the
    // list has.
    if (m_scrolledOnce) return;
    m_scrolledOnce = true;
    m_searchField->setFocus(Qt::PopupFocusReason);
    // After the first frame, once the list knows its height.
    QTimer::singleShot(0, this, &CountryPickerBottomSheet::scrollToSelectedCountry);
}

void CountryPickerBottomSheet::changeEvent(QEvent *event) {
    // A new parent can move the sheet into or out of a scope that provides the phone input's
    // texts, so both events rebuild them.
    if (event->type() == QEvent::LocaleChange || event->type() == QEvent::ParentChange) retranslate();
    QWidget::changeEvent(event);
}

void CountryPickerBottomSheet::retranslate() {
    // Falls back to fixed English texts when no widget above the sheet provides localizations.
    const PhoneInputTexts texts = PhoneInputTexts::of(this);
    m_title->setText(texts.selectCountry);
    Accessibility::setHint(m_searchField, texts.searchCountryOrCode);
    m_list->setAccessibleName(texts.selectCountry);
    m_emptyLabel->setText(texts.noCountriesFound);
}

void CountryPickerBottomSheet::onSearch(const QString &text) {
    // The result replaces both the cached list and the model. Row numbers in the view, in select
    // and in the scroll target therefore all refer to the same filtered list.
    m_filteredCountries = countriesMatching(text, languageCodeOf(this));
    m_model->setCountries(m_filteredCountries);
    // The cast gives both branches of the conditional one type.
    m_body->setCurrentWidget(m_filteredCountries.isEmpty() ? static_cast<QWidget *>(m_emptyLabel) : m_list);
}

void CountryPickerBottomSheet::scrollToSelectedCountry() {
    // Uses Country's equality on the filtered list. If the chosen country has been filtered out
    // there is nothing to scroll to.
    const auto position = std::find(m_filteredCountries.cbegin(), m_filteredCountries.cend(), m_selectedCountry);
    if (position == m_filteredCountries.cend()) return;
    QScrollBar *bar = m_list->verticalScrollBar();
    // Row index times row height, so the 26th country (index 25) gives 1500 px.
    const int target = int(position - m_filteredCountries.cbegin()) * kRowHeight;
    // Skips the animation when the bar already sits where it would stop, counting its clamp at the
    // maximum. For example, a target of 1500 with a maximum of 1200 is skipped when the bar is at
    // 1200.
    if (bar->value() == std::min(target, bar->maximum())) return;
    m_scroll = new QVariantAnimation(this);
    m_scroll->setStartValue(bar->value());
    m_scroll->setEndValue(target);  // the bar stops at its own end
    m_scroll->setDuration(kScrollMs);
    m_scroll->setEasingCurve(easeInOut());
    // The bar is the connection's context, so the updates stop if the bar is destroyed.
    connect(m_scroll, &QVariantAnimation::valueChanged, bar,
            [bar](const QVariant &value) { bar->setValue(value.toInt()); });
    m_scroll->start(QAbstractAnimation::DeleteWhenStopped);
}

void CountryPickerBottomSheet::select(const QModelIndex &index) {
    // Once set, m_chosen turns every later click or activation into a no-op, whether it is a
    // duplicate signal or a second row.
    if (m_chosen || !index.isValid()) return;
    m_chosen = true;
    // Copied rather than referenced, so the argument does not point into the model's list while
    // the callback runs.
    const Country country = m_model->at(index.row());
    if (m_onCountrySelected) m_onCountrySelected(country);
}
