#pragma once

#include <QImage>

namespace lo {
class Project;
}

namespace dlo {

/// A picture of the solved project drawn with the toolkit's painter alone (no scene view, no
/// graphics libraries), for the report of a run without the window: the model as its preview
/// draws it, with the slip-lines that move in the collapse mechanism over it in red (curved ones
/// as arcs). Fitted into width × height keeping its aspect, on white; a null image when there is
/// nothing to draw.
QImage paintedMechanismPicture(lo::Project& project, int width, int height);

} // namespace dlo
