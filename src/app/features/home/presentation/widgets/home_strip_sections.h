#pragma once

#include "features/home/presentation/widgets/home_section_base.h"

class HomeStrip;

// The strips of the home: a titled row of tiles per section, each loaded by
// its own holder for the section id.
class HomeStripSection : public HomeSectionBase {
    Q_OBJECT

public:
    // The strip while its content is shown, else null.
    HomeStrip *strip() const;

protected:
    using HomeSectionBase::HomeSectionBase;
    void push(const QString &route, std::any argument);
};

// The categories of a section; "See all" opens every category of it, a
// tile that category's courses.
class CourseCategoriesSection final : public HomeStripSection {
    Q_OBJECT

public:
    CourseCategoriesSection(state::Container &container, HomeLayout layout, QWidget *parent = nullptr);
};

// The universities of a section; "See all" opens them all, a tile the
// university's colleges.
class HomeUniversitiesSection final : public HomeStripSection {
    Q_OBJECT

public:
    HomeUniversitiesSection(state::Container &container, HomeLayout layout, QWidget *parent = nullptr);
};

// The courses of a section of any course kind; after the last course a
// "See all" opens the section's whole list, a tile the course.
class HomeCourseCategorySection final : public HomeStripSection {
    Q_OBJECT

public:
    HomeCourseCategorySection(state::Container &container, HomeLayout layout, QWidget *parent = nullptr);

private:
    void onCourseTap(const QString &slug);
};
