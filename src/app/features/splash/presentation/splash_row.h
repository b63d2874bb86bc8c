#pragma once

#include <optional>

#include <QFuture>
#include <QImage>
#include <QWidget>

// The splash screen's logo and name, drawn at a point of its animation.
// Always laid out left to right: the logo stays on the left in Arabic too.
class SplashRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int kLogoSize = 110;
    static constexpr int kGap = 12;

    explicit SplashRow(QWidget *parent = nullptr);

    void setProgress(double progress);
    QString name() const { return m_name; }

    // Where the two parts sit when the animation is over.
    QRect logoRect() const;
    QRect nameRect() const;

    // The four animations of the progress t (0 to 1).
    static double logoScale(double t);
    static double logoFade(double t);
    static double textFade(double t);
    // The share of the name's own width it is still shifted to the right.
    static double textSlide(double t);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void readName();
    int nameWidth() const;
    const QImage &logoImage();

    // Read on a worker while the rest of the first screen is built; taken
    // into m_logo by the first paint.
    std::optional<QFuture<QImage>> m_logoReading;
    QImage m_logo;
    QString m_name;
    double m_progress = 0;
};
