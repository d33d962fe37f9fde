#include "mpl/BackEnd.h"

#include "mpl/ClpMatrix.h"
#include "mpl/Log.h"
#include "mpl/Matrix.h"
#include "mpl/MosekMatrix.h"

#include <string>

namespace mpl {

namespace {

/// The back end of a brand whose solver is not part of this application: a solve reports that
/// (when the brand has a line for it) and solves nothing, so the matrix marks the problem as not
/// solved by an error.
class UnavailableBackEnd : public BackEnd {
public:
    /// solverName: as the brand's build switch names it; null for a brand that says nothing.
    UnavailableBackEnd(int brand, const char* solverName) : brand_(brand), solverName_(solverName) {}
    int brand() const override { return brand_; }
    bool hasSolver() const override { return false; }
    SolveResult solve(kfx::Feedback& feedback) override {
        if (solverName_)
            logLine(feedback, std::string("\a --- SOLVER_") + solverName_ +
                                  " was not defined, please define it and qmake again... --- ");
        return {CallStatus::Unavailable, 0.0};
    }

private:
    int brand_;
    const char* solverName_;
};

} // namespace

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
    return "unknown";
}

std::unique_ptr<BackEnd> makeBackEnd(int brand, Matrix& matrix) {
    switch (brand) {
    case BrandClp:
        return std::make_unique<ClpMatrix>(&matrix);
    case BrandMosek:
        return std::make_unique<MosekMatrix>(&matrix);
    case BrandPcx:
        matrix.optimiserText = "Using PCX Optimiser \n";
        return std::make_unique<UnavailableBackEnd>(brand, "PCX");
    case BrandXpress:
        return std::make_unique<UnavailableBackEnd>(brand, "XPRESS");
    case BrandGlpk:
        return std::make_unique<UnavailableBackEnd>(brand, "GLPK");
    case BrandGipals:
        return std::make_unique<UnavailableBackEnd>(brand, "GIPALS");
    case BrandGurobi:
        return std::make_unique<UnavailableBackEnd>(brand, nullptr);
    default:
        return nullptr;
    }
}

} // namespace mpl
