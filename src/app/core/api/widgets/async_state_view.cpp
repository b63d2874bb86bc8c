#include "core/api/widgets/async_state_view.h"

#include <QStackedLayout>
#include <QVBoxLayout>

#include "core/api/widgets/app_error_widget.h"
#include "core/api/widgets/loading_widget.h"

namespace {

// A stack as tall as the view it shows. The layout around the widget asks
// this layout for its height for a width, not the widget, and a stack would
// answer with its tallest view, hidden ones included: the loading skeleton
// of a long page would then push an error view's text below the window.
class ShownViewStack final : public QStackedLayout {
public:
    using QStackedLayout::QStackedLayout;

    bool hasHeightForWidth() const override {
        const QWidget *shown = currentWidget();
        return shown != nullptr && shown->hasHeightForWidth();
    }
    int heightForWidth(int width) const override {
        const QWidget *shown = currentWidget();
        return shown != nullptr ? shown->heightForWidth(width) : -1;
    }
};

QWidget *paddedLoading() {
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    const int m = AsyncStateView::kLoadingMargin;
    layout->setContentsMargins(m, m, m, m);
    layout->addWidget(new LoadingWidget);
    return box;
}
} // namespace

AsyncStateView::AsyncStateView(bool sliver, std::function<void()> onRetry, QWidget *loading, QWidget *error,
                               QWidget *parent)
    : QWidget(parent), m_sliver(sliver), m_onRetry(std::move(onRetry)), m_stack(new ShownViewStack(this)),
      m_loading(loading != nullptr ? loading : paddedLoading()), m_customError(error) {
    m_stack->setContentsMargins(0, 0, 0, 0);
    // The hidden views must not set this widget's minimum size.
    m_stack->setSizeConstraint(QLayout::SetNoConstraint);
    m_stack->addWidget(m_loading);
    if (m_customError != nullptr) m_stack->addWidget(m_customError);
    if (m_sliver) setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QWidget *AsyncStateView::currentWidget() const {
    return m_stack->currentWidget();
}

QSize AsyncStateView::sizeHint() const {
    QWidget *current = currentWidget();
    return current != nullptr ? current->sizeHint() : QWidget::sizeHint();
}

QSize AsyncStateView::minimumSizeHint() const {
    QWidget *current = currentWidget();
    if (current == nullptr) return QWidget::minimumSizeHint();
    // A sliver takes the whole height it asks for.
    return m_sliver ? QSize(current->minimumSizeHint().width(), current->sizeHint().height())
                    : current->minimumSizeHint();
}

bool AsyncStateView::hasHeightForWidth() const {
    QWidget *current = currentWidget();
    return current != nullptr && current->hasHeightForWidth();
}

int AsyncStateView::heightForWidth(int width) const {
    QWidget *current = currentWidget();
    return current != nullptr ? current->heightForWidth(width) : -1;
}

void AsyncStateView::showLoading() {
    showView(AsyncView::Loading, m_loading);
    drop(m_data);
}

void AsyncStateView::showError(std::exception_ptr error) {
    if (m_customError != nullptr) {
        showView(AsyncView::Error, m_customError);
        drop(m_data);
        return;
    }
    if (m_defaultError.isNull() || error != m_shownError) {
        drop(m_defaultError);
        m_defaultError = new AppErrorWidget(error, m_onRetry);
        m_stack->addWidget(m_defaultError);
        m_shownError = error;
    }
    showView(AsyncView::Error, m_defaultError);
    drop(m_data);
}

void AsyncStateView::showData(QWidget *built) {
    if (built != nullptr) {
        drop(m_data);
        m_data = built;
        m_stack->addWidget(built);
    }
    showView(AsyncView::Data, m_data);
}

void AsyncStateView::showView(AsyncView view, QWidget *widget) {
    m_view = view;
    if (widget != nullptr) m_stack->setCurrentWidget(widget);
    updateGeometry();
}

void AsyncStateView::drop(QPointer<QWidget> &widget) {
    if (widget.isNull()) return;
    // Later: the value may have changed from inside this very view (a
    // button of it refreshing its provider).
    m_stack->removeWidget(widget);
    widget->hide();
    widget->deleteLater();
    widget = nullptr;
}
