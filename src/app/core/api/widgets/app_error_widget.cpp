#include "core/api/widgets/app_error_widget.h"

#include <algorithm>

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/api/error_handler.h"
#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/widgets/accessibility.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_image.h"
#include "generated/l10n/app_localizations.h"

namespace {
constexpr int kImageSize = 150;
constexpr int kOtherIconSize = 96;

// Whether the error is one of the connection's (no connection, a time-out),
// or not a failure the client told at all.
bool connectionOrUntold(std::exception_ptr error) {
    if (!error) return true;
    try {
        std::rethrow_exception(error);
    } catch (const ErrorHandler &handled) {
        switch (handled.failure().code) {
        case -1: // connect time-out
        case -3: // receive time-out
        case -4: // send time-out
        case -6: // no connection
            return true;
        default:
            return false;
        }
    } catch (...) {
        return true;
    }
}
constexpr int kButtonWidth = 200;
constexpr int kIconSize = 24;
} // namespace

AppErrorWidget::AppErrorWidget(std::exception_ptr error, std::function<void()> onRetry, QWidget *parent)
    : QWidget(parent), m_column(new QWidget(this)) {
    Accessibility::announceWhenShown(this);
    // The no-connection picture for what the connection did, and for errors
    // that tell nothing; a failure of another kind (an error answer, one too
    // large, a keyring that kept silent) would be misread under it.
    QWidget *picture = nullptr;
    if (connectionOrUntold(error)) {
        m_image = AppImage::asset(QStringLiteral("assets/images/no_internet.png"), Qt::KeepAspectRatio, kImageSize,
                                  kImageSize);
        picture = m_image;
    } else {
        m_otherPicture = AppIcon::asset(QStringLiteral("assets/icons/error_outline.svg"), kOtherIconSize,
                                        AppTheme::primary());
        m_otherPicture->setObjectName(QStringLiteral("errorPicture"));
        auto *box = new QWidget;
        auto *centre = new QVBoxLayout(box);
        centre->setContentsMargins(0, 0, 0, 0);
        centre->addWidget(m_otherPicture, 0, Qt::AlignCenter);
        picture = box;
    }
    picture->setFixedSize(kImageSize, kImageSize);

    m_message = new QLabel(errorMessage(error));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    const TextStyle style = AppTextStyle::workSans14pxRegular().withColor(AppTheme::colors().black());
    m_message->setFont(style.font());
    QPalette palette = m_message->palette();
    palette.setColor(QPalette::WindowText, style.color);
    m_message->setPalette(palette);

    auto *icon = AppIcon::asset(QStringLiteral("assets/icons/refresh.svg"), kIconSize, AppTheme::primary());
    m_retry = new AppOutlinedButton(AppLocalizations::current().noInternetConnectionScreenRetryButtonLabel(),
                                    std::move(onRetry), icon);
    m_retry->setFixedWidth(kButtonWidth);

    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(picture, 0, Qt::AlignHCenter);
    column->addWidget(m_message);
    column->addWidget(m_retry, 0, Qt::AlignHCenter);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch(1);
    outer->addWidget(m_column);
    outer->addStretch(1);
}

QString AppErrorWidget::message() const {
    return m_message->text();
}

QSize AppErrorWidget::sizeHint() const {
    const QSize content = m_column->sizeHint();
    return QSize(content.width(), fittedHeight(content.height()));
}

int AppErrorWidget::heightForWidth(int width) const {
    // The text wraps: its height follows the width.
    const int content = m_column->hasHeightForWidth() ? m_column->heightForWidth(width) : m_column->sizeHint().height();
    return fittedHeight(content);
}

int AppErrorWidget::fittedHeight(int content) const {
    const int wanted = qRound(content * kHeightFactor);
    if (m_area.isNull() || m_area->widget() == nullptr || !m_area->widget()->isAncestorOf(this)) return wanted;
    const QWidget *page = m_area->widget();
    const int top = mapTo(page, QPoint(0, 0)).y();
    // The page's margin under the view stays in view too.
    const int under = page->layout() != nullptr ? page->layout()->contentsMargins().bottom() : 0;
    const int shown = m_area->viewport()->height() - top - under;
    return std::max(content, std::min(wanted, shown));
}

void AppErrorWidget::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!m_area.isNull()) return;
    for (QWidget *w = parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(w)) {
            m_area = area;
            m_viewport = area->viewport();
            m_viewport->installEventFilter(this);
            updateGeometry();
            break;
        }
    }
}

bool AppErrorWidget::eventFilter(QObject *watched, QEvent *event) {
    // Nothing of the area is read here: a resize comes only from a live one.
    if (event->type() == QEvent::Resize && watched == m_viewport) updateGeometry();
    return QWidget::eventFilter(watched, event);
}
