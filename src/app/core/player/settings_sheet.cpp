/*
 * Runs the video settings sheet. Each panel is built fresh from the sheet's stored choices and
 * parented to a switcher inside the card. showPanel keeps the old panel as the leaving one and
 * fades both through opacity effects, and finishCrossFade deletes the leaving panel. Every switch
 * or rebuild first finishes any running fade. Choosing a value updates the stored quality or
 * speed, rebuilds home and reports to the screen's callback; closing asks the enclosing overlay
 * page's navigator to close it.
 */
#include "core/player/settings_sheet.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "core/design_system/app_color.h"
#include "core/player/playback_speed.h"
#include "core/player/quality_text.h"
#include "core/player/settings_sheet_parts.h"
#include "core/routes/navigator.h"
#include "core/routes/overlay_page.h"
#include "generated/l10n/app_localizations.h"

namespace {

// Holds the shown panel and, during a cross-fade, the leaving one over each
// other; as tall as the taller of them.
class PanelSwitcher final : public QWidget {
public:
    using QWidget::QWidget;

    // Only visible direct children count, so a hidden leaving panel no longer holds the height;
    // with none visible the hint is 0 by 0.
    QSize sizeHint() const override {
        QSize size(0, 0);
        for (const QWidget *panel : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!panel->isHidden()) size = size.expandedTo(panel->sizeHint());
        return size;
    }

protected:
    // Every panel is laid at the top-left, full width and no taller than its own hint, so the two
    // panels of a fade overlap in the same place.
    void resizeEvent(QResizeEvent *) override {
        for (QWidget *panel : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            panel->setGeometry(0, 0, width(), std::min(height(), panel->sizeHint().height()));
    }
};

QWidget *sheetDivider() {
    auto *line = new QWidget;
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 31); margin: 0 16px;"));
    return line;
}

QVBoxLayout *panelColumn(QWidget *panel) {
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

} // namespace

SettingsSheet::SettingsSheet(const AppColor &colors, std::optional<QualityList> qualities, QString qualityLabel,
                             QualityCallback onQualityChanged, double currentSpeed, QList<double> speeds,
                             std::function<void(double)> onSpeedChanged, QWidget *parent)
    : QWidget(parent), m_background(colors.gray900()), m_primary(colors.primary()), m_qualities(std::move(qualities)),
      m_onQualityChanged(std::move(onQualityChanged)), m_speeds(std::move(speeds)),
      m_onSpeedChanged(std::move(onSpeedChanged)), m_currentQuality(std::move(qualityLabel)),
      m_currentSpeed(currentSpeed) {
    m_switcher = new PanelSwitcher;
    m_card = new SheetCard(m_background, m_switcher, this);
    m_card->setMaximumWidth(kMaxCardWidth);
    m_card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 12);
    row->addStretch(1);
    // Stretch 1000 against side stretches of 1 gives the card nearly all the width up to
    // kMaxCardWidth; past that the side stretches share the rest and centre it.
    row->addWidget(m_card, 1000);
    row->addStretch(1);

    m_crossFade = new QVariantAnimation(this);
    m_crossFade->setDuration(kCrossFadeMs);
    m_crossFade->setStartValue(0.0);
    m_crossFade->setEndValue(1.0);
    // Both effects are looked up on each tick, since either panel may be gone; the QPointer
    // members are null then.
    connect(m_crossFade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const qreal t = value.toReal();
        if (m_current)
            if (auto *effect = qobject_cast<QGraphicsOpacityEffect *>(m_current->graphicsEffect()))
                effect->setOpacity(t);
        if (m_leaving)
            if (auto *effect = qobject_cast<QGraphicsOpacityEffect *>(m_leaving->graphicsEffect()))
                effect->setOpacity(1.0 - t);
    });
    connect(m_crossFade, &QVariantAnimation::finished, this, &SettingsSheet::finishCrossFade);

    m_current = build(m_panel);
    place(m_current);
}

void SettingsSheet::changeEvent(QEvent *event) {
    // Texts follow the language of the page the sheet lands on.
    if (event->type() == QEvent::LocaleChange && m_current) {
        // Ending the fade first deletes the leaving panel, so only the current one is rebuilt in
        // the new language.
        finishCrossFade();
        delete m_current;
        m_current = build(m_panel);
        place(m_current);
    }
    QWidget::changeEvent(event);
}

QWidget *SettingsSheet::build(Panel panel) {
    switch (panel) {
    case Panel::Quality:
        return buildQualityPanel();
    case Panel::Speed:
        return buildSpeedPanel();
    case Panel::Home:
        break;
    }
    return buildHome();
}

QWidget *SettingsSheet::buildHome() {
    // Texts are read by the sheet's own locale, which is why a LocaleChange rebuild picks up the
    // new language.
    const AppLocalizations &texts = AppLocalizations::of(locale());
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("homePanel"));
    QVBoxLayout *column = panelColumn(panel);
    column->addWidget(new SheetTitle(texts.videoPlayerScreenSettingsTitle(), {}, [this] { close(); }));
    // With one quality or none, the row and its divider are left out, since there is nothing to
    // choose.
    if (m_qualities && m_qualities->size() > 1) {
        auto *quality = new SettingRow(QStringLiteral("assets/icons/hd.svg"), texts.courseVideoPlayerScreenQuality(),
                                       qualityText(m_currentQuality));
        quality->setObjectName(QStringLiteral("qualityRow"));
        connect(quality, &QAbstractButton::clicked, this, [this] { showPanel(Panel::Quality); });
        column->addWidget(quality);
        column->addWidget(sheetDivider());
    }
    auto *speed =
        new SettingRow(QStringLiteral("assets/icons/speed.svg"), texts.courseVideoPlayerScreenSpeed(),
                       isNormalSpeed(m_currentSpeed) ? texts.videoPlayerScreenSpeedNormal() : playbackSpeedText(m_currentSpeed));
    speed->setObjectName(QStringLiteral("speedRow"));
    connect(speed, &QAbstractButton::clicked, this, [this] { showPanel(Panel::Speed); });
    column->addWidget(speed);
    return panel;
}

QWidget *SettingsSheet::buildQualityPanel() {
    const AppLocalizations &texts = AppLocalizations::of(locale());
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("qualityPanel"));
    QVBoxLayout *column = panelColumn(panel);
    column->addWidget(new SheetTitle(
        texts.courseVideoPlayerScreenQuality(), [this] { showPanel(Panel::Home); }, [this] { close(); }));
    // Without qualities the list is empty and the panel holds only its title. A row is marked when
    // its raw label equals the current one exactly, so "auto" matches "auto" but not "Auto".
    for (const auto &[label, url] : m_qualities.value_or(QualityList())) {
        auto *row = new SelectableRow(qualityText(label), label == m_currentQuality, m_primary);
        connect(row, &QAbstractButton::clicked, this, [this, label, url] { chooseQuality(label, url); });
        column->addWidget(row);
    }
    return panel;
}

QWidget *SettingsSheet::buildSpeedPanel() {
    const AppLocalizations &texts = AppLocalizations::of(locale());
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("speedPanel"));
    QVBoxLayout *column = panelColumn(panel);
    column->addWidget(new SheetTitle(
        texts.courseVideoPlayerScreenSpeed(), [this] { showPanel(Panel::Home); }, [this] { close(); }));
    for (double rate : m_speeds) {
        const QString label = isNormalSpeed(rate) ? texts.videoPlayerScreenSpeedNormalOneX() : playbackSpeedText(rate);
        // Rates are compared within 1e-9 rather than exactly, so a rate that came from arithmetic
        // still marks its row.
        auto *row = new SelectableRow(label, std::abs(rate - m_currentSpeed) < 1e-9, m_primary);
        connect(row, &QAbstractButton::clicked, this, [this, rate] { chooseSpeed(rate); });
        column->addWidget(row);
    }
    return panel;
}

void SettingsSheet::place(QWidget *panel) {
    panel->setParent(m_switcher);
    panel->show();
    // The switcher's hint changes with its children. The hand-sent resize lays out the new panel
    // at once, even when the switcher's size is unchanged and Qt would send no resize.
    m_switcher->updateGeometry();
    QResizeEvent resize(m_switcher->size(), m_switcher->size());
    QCoreApplication::sendEvent(m_switcher, &resize);
}

void SettingsSheet::showPanel(Panel panel) {
    // Finishing a running fade first keeps at most two panels: a switch in mid-fade drops the
    // oldest one at once.
    finishCrossFade();
    m_panel = panel;
    m_leaving = m_current;
    m_current = build(panel);
    place(m_current);
    // With no previous panel there is nothing to fade from, so the new one shows at full opacity.
    if (!m_leaving) return;
    // Each effect is parented to its panel and goes with it; clearing the effect in
    // finishCrossFade makes Qt delete the incoming one.
    auto *incoming = new QGraphicsOpacityEffect(m_current);
    incoming->setOpacity(0.0);
    m_current->setGraphicsEffect(incoming);
    auto *outgoing = new QGraphicsOpacityEffect(m_leaving);
    outgoing->setOpacity(1.0);
    m_leaving->setGraphicsEffect(outgoing);
    m_crossFade->start();
}

void SettingsSheet::finishCrossFade() {
    // This also runs as the finished handler; stopping an animation that is already over is
    // harmless.
    m_crossFade->stop();
    if (m_leaving) {
        m_leaving->hide();
        // Hidden at once so it drops out of the switcher's size hint, and deleted on return to the
        // event loop.
        m_leaving->deleteLater();
        m_leaving = nullptr;
    }
    // Removing the effect lets the current panel paint directly again.
    if (m_current) m_current->setGraphicsEffect(nullptr);
    m_switcher->updateGeometry();
}

void SettingsSheet::chooseQuality(const QString &label, const QString &url) {
    // Stored before showPanel so the rebuilt home row shows the new quality.
    m_currentQuality = label;
    showPanel(Panel::Home);
    // The sheet is on its way out; the screen's answer may outlast it.
    QualityCallback callback = m_onQualityChanged;
    close();
    // Whatever the callback returns is dropped.
    if (callback) (void)callback(label, url);
}

void SettingsSheet::chooseSpeed(double rate) {
    // Stored before the rebuild so home's speed row, and any later speed panel, show the new rate.
    m_currentSpeed = rate;
    showPanel(Panel::Home);
    if (m_onSpeedChanged) m_onSpeedChanged(rate);
}

void SettingsSheet::close() {
    // Walks up the parents to the nearest OverlayPage. Without one nothing happens, and a page
    // without a navigator stays open.
    for (QWidget *widget = parentWidget(); widget != nullptr; widget = widget->parentWidget()) {
        if (auto *page = qobject_cast<OverlayPage *>(widget)) {
            if (Navigator *navigator = Navigator::of(page)) navigator->closePage(page);
            return;
        }
    }
}
