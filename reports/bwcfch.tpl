{\left\norm\tabs\lmar,0\rmar,620\title,WEALTH BUILDER CASH FLOWS\heading}

The cash flows of the Wealth Builder's investments before and after tax, year by year.
{\lmar,0\left\chart,wbatax,620,30\skip,2}
{\bold\tabs\tabr,250\tabr,320\tabr,390\tabr,460\tabr,530\tabr,600}Year	1	2	3	5	10	20{\norm}
{\line}
After tax	<O01522>	<O02522>	<O03522>	<O05522>	<O10522>	<O20522>
Tax credits	<O01542>	<O02542>	<O03542>	<O05542>	<O10542>	<O20542>
{\line}
{\tabs}
%include disclaimer.inc
