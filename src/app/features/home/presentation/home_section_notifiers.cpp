/*
 * Defines one provider family per kind of section content. Each family is keyed by the section id,
 * and each notifier starts its own load from didBuild and holds its own state.
 */
#include "features/home/presentation/home_section_notifiers.h"

namespace home {

const state::NotifierProviderFamily<qint64, MultiBannersNotifier> multiBannersNotifierProvider;
const state::NotifierProviderFamily<qint64, SingleBannerNotifier> singleBannerNotifierProvider;
const state::NotifierProviderFamily<qint64, CategoriesNotifier> categoriesNotifierProvider;
const state::NotifierProviderFamily<qint64, UniversitiesNotifier> universitiesNotifierProvider;
const state::NotifierProviderFamily<qint64, CoursesNotifier> coursesNotifierProvider;

} // namespace home
