{\left\norm\tabs\lmar,0\rmar,620\title,COMBINED LOAN VALUE RATIOS\heading}

All the loans against the combined value of the home and the investment property.
{\lmar,0\left\chart,lvr,620,30\skip,2}
{\bold\tabs\tabr,250\tabr,320\tabr,390\tabr,460\tabr,530\tabr,600}Year	1	2	3	5	10	20{\norm}
{\line}
Combined value	<G01132>	<G02132>	<G03132>	<G05132>	<G10132>	<G20132>
Total loans	<O01032>	<O02032>	<O03032>	<O05032>	<O10032>	<O20032>
Loan value ratio (%)	<G01141>	<G02141>	<G03141>	<G05141>	<G10141>	<G20141>
{\line}
{\tabs}
%include disclaimer.inc
