#include "core/utils/state_dialogs.h"

#include <utility>

#include <QVBoxLayout>

#include "core/routes/navigator.h"
#include "core/utils/logger.h"
#include "core/widgets/accessibility.h"
#include "core/widgets/spinners.h"
#include "generated/l10n/app_localizations.h"

LoadingDialogHandle::LoadingDialogHandle(Navigator *navigator, QWidget *page) : m_navigator(navigator), m_page(page) {}

LoadingDialogHandle::LoadingDialogHandle(LoadingDialogHandle &&other) noexcept
    : m_navigator(std::exchange(other.m_navigator, nullptr)), m_page(std::exchange(other.m_page, nullptr)) {}

LoadingDialogHandle &LoadingDialogHandle::operator=(LoadingDialogHandle &&other) noexcept {
    if (this != &other) {
        close();
        m_navigator = std::exchange(other.m_navigator, nullptr);
        m_page = std::exchange(other.m_page, nullptr);
    }
    return *this;
}

LoadingDialogHandle::~LoadingDialogHandle() {
    close();
}

bool LoadingDialogHandle::isOpen() const {
    if (m_navigator.isNull() || m_page.isNull()) return false;
    for (int i = 0; i < m_navigator->pageCount(); ++i)
        if (m_navigator->pageAt(i) == m_page) return true;
    return false;
}

void LoadingDialogHandle::close() {
    QPointer<Navigator> navigator = std::exchange(m_navigator, nullptr);
    QPointer<QWidget> page = std::exchange(m_page, nullptr);
    if (!navigator.isNull() && !page.isNull()) navigator->closePage(page);
}

LoadingDialogHandle StateDialogs::showLoadingDialog(const QWidget *context) {
    Navigator *navigator = Navigator::of(context);
    if (navigator == nullptr) {
        Logger::e(QStringLiteral("loading dialog with no navigator to show it on"));
        return {};
    }
    // A transparent box; the spinner is all there is to see.
    auto *box = new QWidget;
    box->setAttribute(Qt::WA_TranslucentBackground);
    box->setFixedSize(kBoxSize, kBoxSize);
    // Keys stop here instead of reaching the page below.
    box->setFocusPolicy(Qt::StrongFocus);
    // Read as a busy dialog that says what it waits for.
    Accessibility::setRole(box, QAccessible::Dialog);
    Accessibility::setName(box, [](const AppLocalizations &texts) { return texts.a11yLoadingLabel(); });
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new RingSpinner(kSpinnerSize, Qt::black, kSpinnerLineWidth, kSpinnerCycleMs), 0, Qt::AlignCenter);

    OverlayOptions options;
    options.barrierDismissible = false;
    // The page exists as soon as the push returns; nobody waits for its result.
    QPointer<QWidget> content = box;
    (void)navigator->pushOverlay(box, options);
    // A navigator being torn down refuses (and deletes) the content.
    if (content.isNull()) return {};
    return LoadingDialogHandle(navigator, content->parentWidget());
}
