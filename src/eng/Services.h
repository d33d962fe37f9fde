#pragma once

/// What the engineering layer asks of the model base below it, in one place.
namespace eng::services {

/// Whether each load case keeps its own deformation scale; set to value, answering the previous.
bool exchangePerCaseDeformationScale(bool value);

} // namespace eng::services
