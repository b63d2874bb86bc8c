#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QPointer>
#include <QWidget>

#include "core/player/custom_video_controls.h"

class AppColor;
class QVariantAnimation;
class SheetCard;

// The video settings, a bottom sheet of three panels on a dark card: home
// (the quality row, when there is more than one quality, and the speed
// row), the qualities and the speeds. Panels change with a cross-fade.
// Choosing a quality closes the sheet, then asks the screen for it; choosing
// a speed goes back home with the sheet still open.
class SettingsSheet final : public QWidget {
    Q_OBJECT

public:
    enum class Panel { Home, Quality, Speed };
    static constexpr int kCrossFadeMs = 200;
    static constexpr int kMaxCardWidth = 640;

    SettingsSheet(const AppColor &colors, std::optional<QualityList> qualities, QString qualityLabel,
                  QualityCallback onQualityChanged, double currentSpeed, QList<double> speeds,
                  std::function<void(double)> onSpeedChanged, QWidget *parent = nullptr);

    Panel panel() const { return m_panel; }
    QString currentQuality() const { return m_currentQuality; }
    double currentSpeed() const { return m_currentSpeed; }
    SheetCard *card() const { return m_card; }
    // The panel shown, or coming in during a cross-fade.
    QWidget *currentPanel() const { return m_current; }
    // The panel going out during a cross-fade; null otherwise.
    QWidget *leavingPanel() const { return m_leaving; }

    void showPanel(Panel panel);

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildHome();
    QWidget *buildQualityPanel();
    QWidget *buildSpeedPanel();
    QWidget *build(Panel panel);
    void place(QWidget *panel);
    void finishCrossFade();
    void chooseQuality(const QString &label, const QString &url);
    void chooseSpeed(double rate);
    void close();

    QColor m_background;
    QColor m_primary;
    std::optional<QualityList> m_qualities;
    QualityCallback m_onQualityChanged;
    QList<double> m_speeds;
    std::function<void(double)> m_onSpeedChanged;
    QString m_currentQuality;
    double m_currentSpeed;
    Panel m_panel = Panel::Home;

    SheetCard *m_card;
    QWidget *m_switcher;
    QPointer<QWidget> m_current;
    QPointer<QWidget> m_leaving;
    QVariantAnimation *m_crossFade;
};
