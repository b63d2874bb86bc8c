#pragma once

#include <QWidget>

// The spinner at the foot of a paged list while its next page loads: the
// loading spinner centred, 16 above and below.
class PaginationLoadingWidget : public QWidget {
    Q_OBJECT

public:
    explicit PaginationLoadingWidget(QWidget *parent = nullptr);
};
