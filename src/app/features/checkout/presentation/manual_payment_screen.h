#pragma once

#include <optional>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/widgets/app_buttons.h"
#include "core/widgets/screen_frame.h"
#include "features/checkout/models/manual_payment_args.h"
#include "features/global_config/models/global_config_data.h"
#include "state/async_value.h"
#include "state/subscription.h"

namespace state {
class Container;
}
template <class T> class AsyncStateWidget;
class QLabel;

// The receipt drop zone's outline: a rectangle with corners of radius 5,
// stroked 1 wide in dashes of 6 with gaps of 4 from the start of the
// outline, the last dash cut where the outline ends.
class DashedBorderPainter {
public:
    explicit DashedBorderPainter(QColor colour) : m_colour(std::move(colour)) {}
    void paint(QPainter &painter, const QSizeF &size) const;

private:
    QColor m_colour;
};

// One transfer detail of the site settings: its title over its value, and
// an icon that copies the value.
class ManualPaymentOptionItem final : public QWidget {
    Q_OBJECT

public:
    explicit ManualPaymentOptionItem(const PaymentTransactionDetail &detail, QWidget *parent = nullptr);

    QWidget *copyButton() const { return m_copy; }

private:
    QString m_value;
    QWidget *m_copy;
};

// "/manual_payment": the amount due, how to transfer it with InstaPay to the
// details the backend publishes, and the receipt to send. A sent order ends
// on the under-review screen; a failed one keeps the receipt for another try.
class ManualPaymentScreen final : public ScreenFrame {
    Q_OBJECT

public:
    ManualPaymentScreen(state::Container &container, const ManualPaymentArgs &args, QWidget *parent = nullptr);

    // The text after the last "/" (the whole path without one).
    static QString getFileName(const QString &path);

    const ManualPaymentArgs &args() const { return m_args; }
    std::optional<QString> receipt() const { return m_receipt; }
    // What a pick does with the file it got.
    void setReceipt(const QString &path);
    // Null until the site settings are here.
    QWidget *dropZone() const { return m_dropZone; }
    AppFilledButton *submitButton() const { return m_submit; }
    void submit();

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildContent(const GlobalConfigResponse &config);
    void pickReceipt();
    void refreshDropZone();
    void retranslate();

    state::Container &m_container;
    ManualPaymentArgs m_args;
    std::optional<QString> m_receipt;
    bool m_picking = false;
    QLabel *m_title;
    AsyncStateWidget<GlobalConfigResponse> *m_view;
    QPointer<QWidget> m_dropZone;
    QPointer<QLabel> m_priceLabel;
    QPointer<QLabel> m_instruction;
    QPointer<QLabel> m_uploadLabel;
    QPointer<QWidget> m_emptyZone;
    QPointer<QLabel> m_tapLabel;
    QPointer<QLabel> m_supportsLabel;
    QPointer<QWidget> m_pickedZone;
    QPointer<QLabel> m_fileName;
    QPointer<AppFilledButton> m_submit;
    state::Subscription m_configWatch;
    state::Subscription m_orderListener;
};
