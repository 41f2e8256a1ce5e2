// 注释 "不"
int 变量 = 0; /* 块 "否" */ const char* s = "文字";
#include "中文.h"
