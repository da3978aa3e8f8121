{\left\norm\tabs\lmar,0\rmar,620\title,HOME LOAN PAYMENTS\heading}

The repayments of the home loan, less its redraws, and its interest, year by year.
{\lmar,0\left\chart,hlp,620,30\skip,2}
{\bold\tabs\tabr,250\tabr,320\tabr,390\tabr,460\tabr,530\tabr,600}Year	1	2	3	5	10	20{\norm}
{\line}
Repayments	<O01012>	<O02012>	<O03012>	<O05012>	<O10012>	<O20012>
Redraws	<O01312>	<O02312>	<O03312>	<O05312>	<O10312>	<O20312>
Interest	<O01042>	<O02042>	<O03042>	<O05042>	<O10042>	<O20042>
{\line}
{\tabs}
%include disclaimer.inc
