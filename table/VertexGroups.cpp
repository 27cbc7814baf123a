#include "table/VertexGroups.h"

std::map<std::string, std::shared_ptr<VertexGroups::GroupMap>> VertexGroups::loadedGroups;
