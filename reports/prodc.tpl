{\left\norm\tabs\lmar,0\rmar,620\title,DISCLAIMER\heading}
%include disclaimer.inc
