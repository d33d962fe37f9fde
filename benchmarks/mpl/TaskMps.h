#pragma once

// What the tools that replay the task's written programs share: reading its MPS files and the
// settings it gives a pass.

#include <ClpSimplex.hpp>
#include <CoinMessageHandler.hpp>
#include <CoinMpsIO.hpp>

#include <cstdio>
#include <fstream>
#include <string>

namespace taskmps {

/// Reads a free-format MPS file as the task writes it. CoinMpsIO takes a file as free-format only
/// when its NAME line says FREE, and misreads a bound line of the fixed format (" FR bnd x0")
/// otherwise: the file is read through a copy whose NAME line says so.
inline bool readFreeMps(CoinMpsIO& reader, const std::string& file) {
    std::ifstream in(file);
    if (!in)
        return false;
    const std::string copy = file + ".free.mps";
    {
        std::ofstream out(copy, std::ios::trunc);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("NAME", 0) == 0 && line.find("FREE") == std::string::npos)
                line += " FREE";
            out << line << '\n';
        }
        if (!out)
            return false;
    }
    const bool read = reader.readMps(copy.c_str(), "") == 0;
    std::remove(copy.c_str());
    return read;
}

/// The task's own settings for a pass.
inline void passSettings(ClpSimplex& model) {
    model.messageHandler()->setLogLevel(0);
    model.setPrimalTolerance(1e-8);
    model.setDualTolerance(1e-8);
    model.setFactorizationFrequency(model.getNumRows() / 50 + 100);
}

} // namespace taskmps
