// The program's own icon: Korvane's mark, drawn once as a scalable picture
// (data/icons/korvane.svg, built into the program as a resource) and rendered
// here at the sizes window frames, task bars and the About box ask for.
#pragma once

#include <QIcon>

namespace korvane::gui {

// The mark at every common icon size, from 16 to 256 pixels. Rendered from
// the resource on each call, so callers keep the result rather than calling
// per paint.
QIcon ProgramIcon();

}  // namespace korvane::gui
