/*
 * Keeps the section's container and layout, and hands out the async view's data widget only while
 * data shows.
 */
#include "features/home/presentation/widgets/home_section_base.h"

HomeSectionBase::HomeSectionBase(state::Container &container, HomeLayout layout, QWidget *parent)
    : QWidget(parent), m_container(container), m_layout(std::move(layout))
{
}

QWidget *HomeSectionBase::dataView() const
{
    if (m_view == nullptr || m_view->currentView() != AsyncView::Data)
        return nullptr;
    return m_view->dataWidget();
}
