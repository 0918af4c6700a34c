/*
 * Runs one font family lookup on a worker thread that destruction joins.
 */
#include "app/FontPreload.h"

#include "look/CardFaceFonts.h"

FontPreload::FontPreload() : m_thread([] { CardFaceFonts::faceFamilies(); }) {}

FontPreload::~FontPreload()
{
    if (m_thread.joinable())
        m_thread.join();
}
