#pragma once

#include <memory>

#include <QList>

#include "core/api/pagination/pagination_notifier.h"
#include "features/universities/models/college.h"
#include "features/universities/models/university.h"
#include "state/state.h"

// The lists of the drill-down from a university to its stages. (The home's
// strip has its own holder of the universities, in namespace home.)

// The universities of a home section, searched by the state's text.
class UniversitiesNotifier final : public PaginationNotifier<std::shared_ptr<const University>> {
public:
    explicit UniversitiesNotifier(qint64 sectionId) : m_sectionId(sectionId) {}

protected:
    QCoro::Task<Page> load(int page) override;

private:
    qint64 m_sectionId;
};

// The colleges of one university.
class CollegesNotifier final : public PaginationNotifier<std::shared_ptr<const College>> {
public:
    explicit CollegesNotifier(qint64 universityId) : m_universityId(universityId) {}

protected:
    QCoro::Task<Page> load(int page) override;

private:
    qint64 m_universityId;
};

// Auto-disposed: leaving the screen drops its pages and its search text.
extern const state::NotifierProviderFamily<qint64, UniversitiesNotifier> universitiesNotifierProvider;
// Kept for the whole run, by university id.
extern const state::NotifierProviderFamily<qint64, CollegesNotifier> collegesNotifierProvider;
// The stage numbers of a college, loaded once and kept for the whole run.
extern const state::FutureProviderFamily<qint64, QList<qint64>> educationStagesProvider;
