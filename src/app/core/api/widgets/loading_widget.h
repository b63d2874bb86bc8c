#pragma once

#include <QWidget>

class FadingCircleSpinner;

// The app's loading indicator: a fading-circle spinner in the brand colour,
// centred in whatever room it is given.
class LoadingWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSize = 50;
    static constexpr int kCycleMs = 1200;

    explicit LoadingWidget(QWidget *parent = nullptr);

    FadingCircleSpinner *spinner() const { return m_spinner; }

private:
    FadingCircleSpinner *m_spinner;
};
