#pragma once

#include <QWidget>

// The skeletons of the home's sections while their content loads, made of
// shimmering boxes shaped like what they stand for.

// A title box and eight squares, each above a small label box.
class CategoriesLoadingWidget final : public QWidget {
    Q_OBJECT
public:
    explicit CategoriesLoadingWidget(QWidget *parent = nullptr);
};

// A title box and eight tall course tiles.
class CourseCategoryLoadingWidget final : public QWidget {
    Q_OBJECT
public:
    explicit CourseCategoryLoadingWidget(QWidget *parent = nullptr);
};

// A title box and eight university tiles.
class UniversitiesLoadingWidget final : public QWidget {
    Q_OBJECT
public:
    explicit UniversitiesLoadingWidget(QWidget *parent = nullptr);
};

// Three banners side by side.
class MultiBannerLoadingWidget final : public QWidget {
    Q_OBJECT
public:
    explicit MultiBannerLoadingWidget(QWidget *parent = nullptr);
};

// One banner in the middle.
class SingleBannerLoadingWidget final : public QWidget {
    Q_OBJECT
public:
    explicit SingleBannerLoadingWidget(QWidget *parent = nullptr);
};

// The whole home while its section list loads: the carousel, categories,
// courses, single banner and universities skeletons, top to bottom.
class HomeLayoutsLoadingWidget final : public QWidget {
    Q_OBJECT
public:
    explicit HomeLayoutsLoadingWidget(QWidget *parent = nullptr);
};
