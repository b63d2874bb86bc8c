#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "features/checkout/presentation/checkout_notifier.h"
#include "features/courses/models/course.h"

namespace state {
class Container;
}
class AppFilledButton;
class AppLocalizations;
class BorderedBox;
class PriceFormatter;
class QButtonGroup;
class QGraphicsOpacityEffect;
class QLabel;
class QLineEdit;
class QRadioButton;

// The checkout's sections. Each is built once and follows the state through
// apply(); retranslate() sets its texts in a language.

// The course: the summary box with the instructor's name and the lessons
// and duration figures.
class CheckoutCoursePreviewSection final : public QWidget {
    Q_OBJECT

public:
    CheckoutCoursePreviewSection(state::Container &container, const Course &course, QWidget *parent = nullptr);
    void retranslate(const AppLocalizations &texts);

private:
    qint64 m_lessons;
    QLabel *m_lessonsText;
};

// The coupon box, cross-fading between the code field and the applied
// code, the "Apply" button and the applied and invalid lines under them.
class CheckoutCouponSection final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kCrossFadeMs = 200;

    CheckoutCouponSection(std::function<void(const QString &trimmed)> onApply, std::function<void()> onRemove,
                          QWidget *parent = nullptr);

    void apply(const CheckoutState &state);
    void retranslate(const AppLocalizations &texts);

    QLineEdit *field() const { return m_field; }
    AppFilledButton *applyButton() const { return m_apply; }
    QWidget *removeButton() const { return m_remove; }
    bool showsAppliedCode() const { return m_showsApplied; }
    QLabel *appliedLine() const { return m_appliedText; }
    QLabel *invalidLine() const { return m_invalidText; }
    // Presses "Apply".
    void pressApply();

private:
    void crossFadeTo(bool applied);
    void refreshLines();

    std::function<void(const QString &)> m_onApply;
    QWidget *m_entry;
    QWidget *m_applied;
    QGraphicsOpacityEffect *m_entryFade;
    QGraphicsOpacityEffect *m_appliedFade;
    QLineEdit *m_field;
    QLabel *m_code;
    QWidget *m_remove;
    AppFilledButton *m_apply;
    QLabel *m_heading;
    QWidget *m_appliedRow;
    QLabel *m_appliedText;
    QWidget *m_invalidRow;
    QLabel *m_invalidText;
    bool m_showsApplied = false;
    std::optional<QString> m_appliedCode;
    bool m_failed = false;
    const AppLocalizations *m_texts = nullptr;
};

// The price lines of the quote.
class CheckoutPricingSection final : public QWidget {
    Q_OBJECT

public:
    explicit CheckoutPricingSection(QWidget *parent = nullptr);

    void apply(const CoursePrice &price, const PriceFormatter &prices);
    void retranslate(const AppLocalizations &texts);

    QLabel *originalValue() const { return m_original; }
    QLabel *discountValue() const { return m_discount; }
    QWidget *discountRow() const { return m_discountRow; }
    QLabel *taxValue() const { return m_tax; }
    QLabel *totalValue() const { return m_total; }

private:
    QLabel *m_originalLabel;
    QLabel *m_original;
    QWidget *m_discountRow;
    QLabel *m_discountLabel;
    QLabel *m_discount;
    QLabel *m_taxLabel;
    QLabel *m_tax;
    QLabel *m_totalLabel;
    QLabel *m_total;
};

// The two ways to pay, side by side; a tap on a tile chooses it. From the
// keyboard the two are one radio group.
class CheckoutPaymentMethodSection final : public QWidget {
    Q_OBJECT

public:
    explicit CheckoutPaymentMethodSection(std::function<void(PaymentOptionMethod)> onChoose,
                                          QWidget *parent = nullptr);

    void showChoice(std::optional<PaymentOptionMethod> chosen);
    void retranslate(const AppLocalizations &texts);

    BorderedBox *tile(PaymentOptionMethod method) const;
    QRadioButton *radio(PaymentOptionMethod method) const;
    bool shownChosen(PaymentOptionMethod method) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    BorderedBox *m_manual;
    BorderedBox *m_online;
    QButtonGroup *m_group;
    QRadioButton *m_manualRadio;
    QRadioButton *m_onlineRadio;
    QLabel *m_manualLabel;
    QLabel *m_onlineLabel;
};
