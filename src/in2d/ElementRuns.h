#pragma once

#include <vector>

namespace in2d {

class ZoneSoilNail;

/// The engineered elements of one material gathered into runs: a run is the pieces joined end
/// to end (a nail, a reinforcement layer or a sheet pile subdivided at nodes), ordered along the
/// direction of the run's first piece in the given order (a sheet pile from its head to its toe).
/// Runs come in the order their first piece is given; every element lies in exactly one run. Ends
/// within the tolerance (m) of one another join.
std::vector<std::vector<const ZoneSoilNail*>> elementRuns(const std::vector<const ZoneSoilNail*>& elements,
                                                          double tolerance);

/// The run of the given elements that holds the element, ordered as elementRuns orders it; the
/// element alone when it is not among them.
std::vector<const ZoneSoilNail*> runOf(const ZoneSoilNail& element,
                                       const std::vector<const ZoneSoilNail*>& elements, double tolerance);

/// A force or moment of an element as a table of results gives it: a value below a billionth of
/// the largest magnitude of its kind in that table is the solve's round-off and reads 0.
double reportedValue(double value, double largest);

} // namespace in2d
