{\left\norm\tabs\lmar,0\rmar,620\title,LOAN BALANCES\heading}

The balances of the investment loan and the home loan at the end of each year.
{\lmar,0\left\chart,blb,620,30\skip,2}
{\bold\tabs\tabr,250\tabr,320\tabr,390\tabr,460\tabr,530\tabr,600}Year	1	2	3	5	10	20{\norm}
{\line}
Investment loan	<A01062>	<A02062>	<A03062>	<A05062>	<A10062>	<A20062>
Home loan	<O01022>	<O02022>	<O03022>	<O05022>	<O10022>	<O20022>
{\line}
{\tabs}
%include disclaimer.inc
