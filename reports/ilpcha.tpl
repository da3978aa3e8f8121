{\left\norm\tabs\lmar,0\rmar,620\title,INVESTMENT LOAN PAYMENTS\heading}

The payments into the investment loans and the interest they carry, year by year.
{\lmar,0\left\chart,ilp,620,30\skip,2}
{\bold\tabs\tabr,250\tabr,320\tabr,390\tabr,460\tabr,530\tabr,600}Year	1	2	3	5	10	20{\norm}
{\line}
Loan payments	<O01002>	<O02002>	<O03002>	<O05002>	<O10002>	<O20002>
Interest	<A01122>	<A02122>	<A03122>	<A05122>	<A10122>	<A20122>
{\line}
{\tabs}
%include disclaimer.inc
