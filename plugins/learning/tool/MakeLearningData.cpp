// make-learning-data <dir>: writes the untrained value functions and meta-action
// files of the three dribble learners into <dir>, exactly as a learning timer
// does with newMA and newVF on. Exit status 1 when a file cannot be written.
#include "player/Configuration.h"
#include "plugins/learning/DribbleLearnerData.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make-learning-data <dir>" << std::endl;
    return 1;
  }
  std::string const dir = argv[1];
  Configuration const* conf = Configuration::instance();
  struct Files {
    DribbleLearnerData::Learner learner;
    std::string vf;
    std::string ma;
  } const learners[] = {
      {DribbleLearnerData::STD_SLOW, conf->vffile_dribbleStdSlow, conf->mafile_dribbleStdSlow},
      {DribbleLearnerData::STD_FAST, conf->vffile_dribbleStdFast, conf->mafile_dribbleStdFast},
      {DribbleLearnerData::HETERO_FAST, conf->vffile_dribbleHeteroFast, conf->mafile_dribbleHeteroFast},
  };
  for (Files const& files : learners) {
    std::string const vfPath = dir + "/" + files.vf;
    if (!DribbleLearnerData::writeNewFiles(files.learner, vfPath, dir + "/" + files.ma)) {
      std::cerr << "make-learning-data: cannot write " << vfPath << std::endl;
      return 1;
    }
  }
  return 0;
}
