#include "platform/base/ports.h"

void ZQ_MATERIALPORTRPREV::dims() {
  (*Z).SetDim(*ComponentList);
  (*ZREV).SetDim(*ComponentList);
  (*POLSCALAR).SetDim(*ATTS);
  (*POLSEG).SetDim(*SEGMENTS, *SEGATTS);
  (*POLSITE).SetDim(*SITES, *SITEATTS);
  (*POLSITESEG).SetDim(*SEGMENTS, *SITES, *SITESEGATTS);
  (*CATSCALAR).SetDim(*CATATTS);
  (*CATSITE).SetDim(*SITES, *CATSITEATTS);
  (*W).SetDim(*RSET);
}
