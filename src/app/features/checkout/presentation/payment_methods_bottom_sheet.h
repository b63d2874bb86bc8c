#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/widgets/app_buttons.h"
#include "core/widgets/app_text_form_field.h"
#include "core/widgets/bordered_box.h"
#include "features/checkout/models/checkout_responses.h"
#include "state/async_value.h"
#include "state/subscription.h"

namespace state {
class Container;
}
template <class T> class AsyncStateWidget;
class AppLocalizations;
class QLabel;
class QVBoxLayout;

// The sheet of the gateway's payment methods. The user picks one (the
// wallet method also asks for the wallet's number) and places the order;
// on an answer the sheet closes, then hands the answer and the method's
// redirect flag to onResult. A failure leaves it open with its choice.
class PaymentMethodsBottomSheet final : public QWidget {
    Q_OBJECT

public:
    using OnResult = std::function<void(const CheckoutResponse &answer, bool redirect)>;
    // The method whose number is asked for and sent.
    static constexpr qint64 kWalletMethodId = 4;
    static constexpr int kWalletNumberLength = 11;

    PaymentMethodsBottomSheet(state::Container &container, QString courseSlug, std::optional<QString> couponCode,
                              OnResult onResult, QWidget *parent = nullptr);

    // Opens the sheet at the bottom of the navigator that holds `context`.
    static void show(QWidget *context, state::Container &container, QString courseSlug,
                     std::optional<QString> couponCode, OnResult onResult);

    // The number field's rule.
    static std::optional<QString> validateWalletNumber(const QString &value, const AppLocalizations &texts);

    void choose(qint64 paymentMethodId);
    std::optional<PaymentMethodModel> chosen() const { return m_chosen; }
    // The tile of a method while the list is shown, else null.
    BorderedBox *tileOf(qint64 paymentMethodId) const;
    AppTextFormField *walletNumberField() const { return m_number; }
    AppFilledButton *proceedButton() const { return m_proceed; }
    // Presses the button as a click would.
    void proceed();

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // The methods are one radio group: one Tab stop (the chosen method, else
    // the first), the arrow keys move to the one before or after and choose it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildList(const PaymentMethodsResponse &answer);
    void refreshChoice();
    void retranslate();
    void onAnswer(const CheckoutResponse &answer);

    state::Container &m_container;
    QString m_courseSlug;
    std::optional<QString> m_couponCode;
    OnResult m_onResult;
    std::optional<PaymentMethodModel> m_chosen;
    AsyncStateWidget<PaymentMethodsResponse> *m_view;
    QPointer<QLabel> m_title;
    QPointer<QLabel> m_numberLabel;
    QPointer<AppTextFormField> m_number;
    QPointer<AppFilledButton> m_proceed;
    struct MethodTile {
        PaymentMethodModel method;
        QPointer<BorderedBox> box;
        QPointer<QLabel> name;
        QPointer<QWidget> check;
    };
    QList<MethodTile> m_tiles;
    state::Subscription m_methodsWatch;
    state::Subscription m_orderListener;
};
