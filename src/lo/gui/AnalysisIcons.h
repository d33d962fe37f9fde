#pragma once

#include <QIcon>

namespace lo {

/// The pictures of the analysis form's view toggles and load commands.
enum class AnalysisIcon {
    Grid,
    ConstructionLine,
    Supports,
    WaterBoundaries,
    Loads,
    Nodes,
    Boundaries,
    Solids,
    Connections,
    Diagrams,
    PointLoad,
    LineLoad,
    PressureLoad
};

/// The icon, drawn at 128 by 128 pixels (64 by 64 for the connections and diagrams).
QIcon analysisIcon(AnalysisIcon icon);

} // namespace lo
