#pragma once

#include <string>

// A folder of the running test's own under GoogleTest's temporary folder,
// named after the test and made unique, so that two runs of the suite on one
// machine (two trees, two checkouts) never touch each other's files. It is
// removed with everything in it when the object goes.
class CTestFolder {
public:
    CTestFolder();
    ~CTestFolder();
    CTestFolder(const CTestFolder&) = delete;
    CTestFolder& operator=(const CTestFolder&) = delete;

    // Returns the path of the file name inside the folder.
    std::string Path(const std::string& name) const;

    // The folder itself; empty if it could not be made (the test has failed).
    std::string path;
};
