#include "app/FontPreload.h"

#include "look/CardFaceFonts.h"
#include "platform/SymbolIcon.h"

namespace {

// The glyphs the board's first frame draws: the header's count, pin, search and settings,
// the focus strip, the cards' menu, the burn countdown and the stick button. A glyph not
// named here is built at its first paint, as before.
void buildBoardGlyphs()
{
    using Weight = SymbolIcon::Weight;
    const std::pair<const char *, Weight> glyphs[] = {
        {"flame.fill", Weight::regular}, {"pin.fill", Weight::semibold}, {"magnifyingglass", Weight::semibold},
        {"gearshape", Weight::semibold}, {"target", Weight::bold},       {"ellipsis", Weight::bold},
        {"hourglass", Weight::semibold}, {"plus", Weight::bold},
    };
    for (const auto &[name, weight] : glyphs)
        SymbolIcon::path(QString::fromLatin1(name), weight);
}

} // namespace

FontPreload::FontPreload()
    : m_thread([] {
          CardFaceFonts::faceFamilies();
          buildBoardGlyphs();
      })
{
}

FontPreload::~FontPreload()
{
    if (m_thread.joinable())
        m_thread.join();
}
