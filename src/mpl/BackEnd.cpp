/*
 * Turns a brand code into a newly made back end that the caller owns, and a call status into fixed
 * text; the CLP back end keeps a reference to the matrix, which must therefore outlive it.
 */
#include "mpl/BackEnd.h"

#include "mpl/ClpMatrix.h"
#include "mpl/Matrix.h"
#include "mpl/MosekMatrix.h"
#include "mpl/StubMatrices.h"

namespace mpl {

const char* callStatusName(CallStatus status) {
    switch (status) {
    case CallStatus::Ok:
        return "ok";
    case CallStatus::Refused:
        return "refused";
    case CallStatus::Failed:
        return "failed";
    case CallStatus::Stopped:
        return "stopped";
    case CallStatus::Unavailable:
        return "unavailable";
    }
    // Reached only by a value outside the enumerators, such as 9 cast to CallStatus.
    return "unknown";
}

std::unique_ptr<BackEnd> makeBackEnd(int brand, Matrix& matrix) {
    switch (brand) {
    case BrandClp:
        return std::make_unique<ClpMatrix>(&matrix);
    case BrandMosek:
        return std::make_unique<MosekMatrix>(&matrix);
    case BrandPcx:
        return std::make_unique<PcxMatrix>(&matrix);
    // From here down the constructors are not given the matrix.
    case BrandXpress:
        return std::make_unique<XpressMatrix>();
    case BrandGlpk:
        return std::make_unique<GlpkMatrix>();
    case BrandGipals:
        return std::make_unique<GipalsMatrix>();
    case BrandGurobi:
        return std::make_unique<GurobiMatrix>();
    default:
        // Callers must test for null before calling solve.
        return nullptr;
    }
}

} // namespace mpl
