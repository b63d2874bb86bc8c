#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A large ring over a light track, filled clockwise from the top to
// `fraction`, with a text in its centre.
class ScoreRing final : public QWidget {
    Q_OBJECT

public:
    ScoreRing(double fraction, QString text, int diameter = 180, QWidget *parent = nullptr);

    double fraction() const { return m_fraction; }
    QString text() const { return m_text; }

    QSize sizeHint() const override { return {m_diameter, m_diameter}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_fraction;
    QString m_text;
    int m_diameter;
};
